// Checks that batch runs and data entry share: value ranges, missing values,
// dates that must follow one another, a lookup of the adverse-event term and
// a follow-up page made when an event is serious.

// Weight inside plausible limits; a query when not, resolved again once the
// value has been corrected.
edit WeightRange()
{
    if (ztblank(WEIGHT) || ztmissing(WEIGHT)) exit;
    if (WEIGHT < 30 || WEIGHT > 250) {
        if (!ztanyqc(WEIGHT))
            ztaddqc(WEIGHT, 2, "Weight outside 30 to 250 kg", 1, 2, "");
    } else if (ztanyqc(WEIGHT)) {
        ztresqc(WEIGHT);
    }
}

edit PulseRange()
{
    if (ztblank(PULSE) || ztmissing(PULSE)) exit;
    if ((PULSE < 30 || PULSE > 200) && !ztanyqc(PULSE))
        ztaddqc(PULSE, 2, "Pulse outside 30 to 200 per minute", 1, 2, "");
}

// Diastolic pressure must stay below systolic.
edit BloodPressure()
{
    if (ztblank(SYSBP) || ztblank(DIABP)) exit;
    if (DIABP >= SYSBP && !ztanyqc(DIABP))
        ztaddqc(DIABP, 3, "Diastolic pressure not below systolic", 1, 2, "");
}

// Required values: a missing-value query when the field was left blank.
edit HeightRequired()
{
    if (ztblank(HEIGHT) && !ztanyqc(HEIGHT))
        ztaddqc(HEIGHT, 1, "Height is required", 1, 2, "");
}

// The visit cannot lie in the future or before the subject's birth.
edit VisitDate()
{
    if (ztblank(VISDT)) exit;
    if (VISDT > zttoday())
        ztaddqc(VISDT, 3, "Visit date in the future", 1, 2, "");
    if (!ztblank(BIRTHDT) && VISDT < BIRTHDT)
        ztaddqc(VISDT, 3, "Visit date before date of birth", 1, 2, "");
}

// The event term is coded from the study's DRUGS lookup table when it is
// known there; an unknown term is queried for the monitor.
edit AETermCode()
{
    string coded;
    if (ztblank(AETERM)) exit;
    coded = ztlookup("DRUGS", AETERM, "", 0);
    if (coded == "")
        ztaddqc(AETERM, 4, "Term not found in the dictionary", 2, 1, "");
    else
        ztaddreason(AETERM, "Term coded as " + coded);
}

// A serious event needs its follow-up page: the termination plate of the
// same subject is asked for, with all its checks run.
edit SeriousFollowUp()
{
    if (AESER == 1)
        zttrigger(PID, 99, 6, 3, 1, "ALL", 0);
}
