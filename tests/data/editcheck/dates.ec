date format "DD/MM/YYYY"

date study_start = ztstrtodate("01/01/2020", "DD/MM/YYYY", 1940, 0);

number days_between(date first, date second)
{
    return second - first;
}

edit check_birth()
{
    date today;
    today = zttoday();
    if (BIRTHDT > today)
        zterror("Birth date ", BIRTHDT, " lies in the future");
    if (days_between(BIRTHDT, today) / 365 < AGE - 1)
        ztwarning("Age and birth date disagree: ", ztyear(BIRTHDT));
}

edit check_event_onset()
{
    time noon;
    noon = "12:00:00";
    if (AESTDT < study_start)
        ztaddqc(AESTDT, 3, "Onset before the study started on " + ztdatetostr(study_start, "DD/MM/YYYY"), 1, 0, "");
    if (AETIME - noon > 3600)
        ztmessage("Onset in the afternoon at ", AETIME);
    AESTDT = AESTDT + 1;
}
