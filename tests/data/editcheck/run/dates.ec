/* Dates with pivots, imputation and the calendar change. */
date format "DD/MM/YYYY"

edit pivots()
{
    ztmessage(ztdatetostr(ztstrtodate("39/01/01", "YY/MM/DD", 1940, 0), "YYYY-MM-DD"), " ",
              ztdatetostr(ztstrtodate("40/01/01", "YY/MM/DD", 1940, 0), "YYYY-MM-DD"), " ",
              ztdatetostr(ztstrtodate("99/02/29", "YY/MM/DD", 1940, 0), "YYYY-MM-DD"));
}

edit impute(number how)
{
    ztmessage(ztdatetostr(ztstrtodate("2020/00/00", "YYYY/mm/dd", 1940, how), "DD-MMM-YYYY"));
}

edit calendar_change()
{
    date first, second;
    number n;
    first = ztstrtodate("04/10/1582", "DD/MM/YYYY", 1940, 0);
    second = ztstrtodate("15/10/1582", "DD/MM/YYYY", 1940, 0);
    n = second;
    ztmessage(second - first, " ", n, " ", first);
}

edit birth()
{
    ztmessage(ztyear(BIRTHDT), "-", ztmonth(BIRTHDT), "-", ztday(BIRTHDT));
    BIRTHDT = BIRTHDT + 1;
}

edit before(date limit)
{
    if (BIRTHDT < limit)
        ztmessage("before ", limit);
}

edit date_argument(date d)
{
    ztmessage(ztdatetostr(d + 1, "YYYY-MM-DD"), " ", d);
}

edit time_argument(time t)
{
    ztmessage(t + 60, " ", t);
}
