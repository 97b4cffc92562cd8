/* A match table: patterns against texts with options, and a lookup. */
edit match(string pattern, string text, string options)
{
    ztmessage(ztmatch(pattern, text, options));
}

edit lookup_term()
{
    ztmessage(ztlookup("MEDDRA", INITIALS, "unknown", 0));
}
