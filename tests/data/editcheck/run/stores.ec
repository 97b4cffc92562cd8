/* Stores accepted and refused. */
edit store_text()
{
    INITIALS = "X|Y";
}

edit store_blank_choice()
{
    SEX = HEIGHT;
}

edit store_low()
{
    ZTPLATE = 5;
}

edit store_other_record()
{
    AGE[, 1, 1] = 5;
}

edit store_huge()
{
    string s;
    s = "x";
    while (ztlength(s) < 17000)
        s = s + s;
    INITIALS = s;
}
