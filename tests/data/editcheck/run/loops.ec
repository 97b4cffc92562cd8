/* Loops, recursion and both limits. */
number calls = 0;

number factorial(number n)
{
    calls = calls + 1;
    if (n <= 1)
        return 1;
    return n * factorial(n - 1);
}

number down(number n)
{
    return down(n + 1);
}

edit loop_sum()
{
    number i, total;
    i = 0;
    total = 0;
    while (1) {
        i = i + 1;
        if (i > 10)
            break;
        if (i % 2)
            continue;
        total = total + i;
    }
    ztmessage(total, " ", factorial(20), " ", calls);
}

edit forever()
{
    while (1)
        ;
}

edit recurse()
{
    ztmessage(down(1));
}

edit stop_early()
{
    ztmessage("first");
    exit;
}

edit second()
{
    ztmessage("second");
}
