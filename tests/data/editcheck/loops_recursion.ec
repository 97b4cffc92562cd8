number calls = 0;

number factorial(number n)
{
    calls = calls + 1;
    if (n <= 1)
        return 1;
    return n * factorial(n - 1);
}

number fib(number n)
{
    if (n < 2)
        return n;
    return fib(n - 1) + fib(n - 2);
}

edit loops()
{
    number i, total;
    group pressures VITALS[1].SYSBP, VITALS[2].SYSBP;
    i = 0;
    total = 0;
    while (i < 2) {
        i = i + 1;
        if (ztblank(pressures[i - 1]))
            continue;
        total = total + pressures[i - 1];
        if (total > 400)
            break;
    }
    ztdebug("total ", total, " factorial ", factorial(5), " fib ", fib(10));
}

edit forever()
{
    while (1)
        ;
}
