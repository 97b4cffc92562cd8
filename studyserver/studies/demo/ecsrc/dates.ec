date LaterOf(date a, date b)
{
    if (a > b) return a;
    return b;
}
