/* Module, cross-plate and by-number references. */
edit compare_pressures()
{
    if (VITALS[1].SYSBP < VITALS[1].DIABP)
        ztaddqc(VITALS[1].SYSBP, 3, "Systolic below diastolic", 1, 0, "");
    if (.SYSBP < .DIABP)
        ztmessage("Current instance: ", ztvarinfo(.SYSBP, ZTVAR_MODNUM));
    if (DEMOG.AGE[@PID, 0, 1] > 65 && VITALS.SYSBP > 160)
        ztwarning("Elderly subject with high pressure");
}

edit next_field_blank()
{
    if (ztblank(@(T + 1)) && !ztblank(@T))
        ztmoveto(@(T + 1));
    if (@[, , 1, 7] != AGE[, 0, 1])
        zterror("Age differs between records");
    @[8] = 120;
}

edit missed_visit()
{
    if (ztmissingrecord(, @VISIT, 2) && !ztanympqc(, @VISIT, 2))
        ztaddmpqc(, @VISIT, 2, 1, "Vital signs missing", 1, "");
    else if (!ztmissingrecord(, @VISIT, 2))
        ztdelmpqc(, @VISIT, 2);
}

edit trigger_followup()
{
    if (AEGRADE >= 3)
        zttrigger(@PID, @VISIT + 1, 3, , , "AE follow-up", 0);
}
