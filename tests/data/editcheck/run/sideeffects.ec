/* Built-ins with side effects, and the server-program filter. */
edit run_program(string arguments)
{
    ztmessage(ztexecute("report", arguments));
}

edit trigger(number level)
{
    ztmessage(zttrigger(@PID, 2, 3, level, 2, "follow-up", 0));
}
