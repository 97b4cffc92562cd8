/* Module and cross-plate references. */
edit pressures()
{
    ztmessage(VITALS[1].SYSBP, "/", VITALS[1].DIABP, " ", .SYSBP, " ", AGE[, 0, 1], " ", AGE[, 0, 1]);
}

edit next_field()
{
    ztmoveto(@(T + 1));
}

edit no_such_plate_field()
{
    ztmessage(AGE[, 0, 3]);
}

edit current_module_only()
{
    ztmessage(.SYSBP);
}
