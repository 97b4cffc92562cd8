/* A global initialiser may not send mail: it runs while the checks compile. */
number sent = ztmail("a@example.org", "subject", "body", "");

edit show_sent()
{
    ztmessage(sent);
}
