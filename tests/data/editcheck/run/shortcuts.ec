/* Integer steps the interpreter takes as one, with values they do not fit. */
edit real_step()
{
    number k;
    k = 2.5;
    k = k + 1;
    ztmessage(k);
}

edit blank_step()
{
    number k;
    k = k + 1;
    ztmessage("[", k, "]");
}

edit date_step()
{
    date d;
    d = ztstrtodate("01/01/2000", "DD/MM/YYYY", 1940, 0);
    d = d + 1;
    ztmessage(ztdatetostr(d, "DD/MM/YYYY"));
}

edit compare_constants()
{
    if (2.5 > 2)
        ztmessage("real above");
    if (AGE > 900)
        ztmessage("age above");
    if (AGE != 42)
        ztmessage("age differs");
    if (INITIALS > 5)
        ztmessage("initials above");
    if (AGE * 2 == 84)
        ztmessage("twice 84");
}

edit spin()
{
    number k;
    k = 0;
    while (1) {
        k = k + 1;
        if (k > 76920)
            ztmessage(k);
    }
}
