number MaxWeight()
{
    return 250;
}
