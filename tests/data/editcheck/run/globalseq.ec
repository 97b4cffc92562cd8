/* A global initialiser may not take a sequence number: it runs while the checks compile. */
string first = ztgetseq(1001, 5);

edit show_first()
{
    ztmessage(first);
}
