/* Initials and lookups: a table of patterns and a lookup table. */
string patterns = "^[A-Z]{2,3}$";

number matches_table(string value)
{
    number row;
    string pattern;
    row = 0;
    while (row < 3) {
        if (row == 0) pattern = patterns;
        else if (row == 1) pattern = "^[A-Z]-[A-Z]$";
        else pattern = "^UNK$";
        if (ztmatch(value, pattern, ""))
            return row + 1;
        row = row + 1;
    }
    return 0;
}

edit check_initials()
{
    string term;
    if (!matches_table(INITIALS))
        ztaddqc(INITIALS, 4, "Initials " + INITIALS + " not in an accepted form", 1, 0, "");
    term = ztlookup("MEDDRA", AETERM[, , 3], "unknown", 0);
    if (term == "unknown")
        ztillegal(INITIALS, 1);
    zteditqc(INITIALS, ZTQCQRY, "Reviewed", ZTQCNOTE, ztwhoami());
}
