/* Floating numbers become 32-bit integers; texts become numbers by their prefix. */
edit float_to_integer()
{
    ztmessage(int(3e10), " ", int(-3e10), " ", int(2147483647.9), " ", int(-2147483648.5), " ", int(2 ^ 70), " ",
              int(-7.9));
}

edit float_modulus()
{
    ztmessage(7.9 % 2.5, " ", 3e10 % 7, " ", 7 % 3e10, " ", -7.5 % 2);
}

edit modulus_by_half()
{
    ztmessage(5 % 0.5);
}

edit truth_values()
{
    if (0.5)
        ztmessage("0.5 true");
    else
        ztmessage("0.5 false");
    if (3e10)
        ztmessage("3e10 true");
    if ("0")
        ztmessage("text 0 true");
}

edit text_to_integer()
{
    ztmessage(int("99999999999999999999"), " ", int(" -12abc"), " ", int("abc"), " ", int("-99999999999999999999"));
}

edit integer_substring()
{
    ztmessage(ztsubstr("abcdef", 2.9, 2));
}

edit double_it(number n)
{
    ztmessage(n * 2);
}

edit choose(choice c, string s)
{
    ztmessage(c + 1, " ", s + "!");
}
