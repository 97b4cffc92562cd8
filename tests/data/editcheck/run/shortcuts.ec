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

edit local_steps()
{
    number k;
    number r;
    number n;
    date d;
    k = 3;
    r = 2.5;
    n = 10 * k;
    ztmessage(n);
    n = 10 * r;
    ztmessage(n);
    n = r * k;
    ztmessage(n);
    d = ztstrtodate("01/01/2000", "DD/MM/YYYY", 1940, 0);
    d = d + k;
    ztmessage(ztdatetostr(d, "DD/MM/YYYY"));
    while (r < 5)
        r = r + 1;
    ztmessage(r);
    n = 0;
    while (k < 6) {
        k = k + 1;
        n = n + k;
    }
    ztmessage(k, " ", n);
}

edit blank_local_steps()
{
    number k;
    number n;
    n = 2 * k;
    ztmessage("[", n, "]");
    if (k < 5)
        ztmessage("below");
    else
        ztmessage("not below");
}
