/* Missing and blank values driving queries. */
edit age_query()
{
    if (ztblank(AGE)) {
        ztaddqc(AGE, 1, "Age is missing|blank", 1, 0, "");
        exit;
    }
    if (ztmissing(AGE))
        ztmessage("coded ", ztmisscode(AGE), " ", ztmissval(AGE));
    if (AGE < 18)
        ztmessage("added ", ztaddqc(AGE, 2, "Age below 18", 1, 0, "note"));
}

edit reason()
{
    ztmessage(ztaddreason(AGE, "Checked\twith site", 0));
}
