/* Arithmetic precedence, the body-mass index and integer conversions. */
edit precedence()
{
    ztmessage(1 + 2 * 3, " ", (1 + 2) * 3, " ", 7 / 2, " ", -7 % 2, " ", 7.0 / 2, " ", 7.9 % 2.5, " ", 2 ^ 10, " ", 2 ^ 40);
}

edit bmi()
{
    BMI = WEIGHT / ((HEIGHT / 100.0) ^ 2);
}

edit wide_integer()
{
    ztmessage(3000000000 * 10, " ", -3000000000 * 10);
}

edit divide_by_age(number n)
{
    ztmessage(n / (AGE - 42));
}

edit texts()
{
    ztmessage("ab" + "cd", " ", ztsubstr("hello", 3, 10), " ", ztgetfield("a|b|c", 2, ""), " ", ztlength("héllo"));
}
