/* Body-mass index and arithmetic precedence on the demographics plate. */
number bmiOf(number weight, number height)
{
    number metres;
    if (height <= 0)
        return -1;
    metres = height / 100.0;
    return weight / metres ^ 2;
}

edit check_bmi()
{
    number value;
    value = bmiOf(WEIGHT, HEIGHT);
    if (value < 0) {
        zterror("Height must be positive, was ", HEIGHT);
        exit;
    }
    BMI = int(value * 10 + 0.5) / 10.0;
    if (BMI < 18.5 || BMI > 40 && !ztmissing(WEIGHT))
        ztwarning("BMI ", BMI, " out of the usual range");
}

edit check_age()
{
    if (ztblank(AGE) || ztmissing(AGE)) {
        ztaddqc(AGE, 1, "Age is missing", 1, 0, "");
        exit;
    }
    if (AGE < 18 || AGE > 2 * 40 + 5)
        ztaddqc(AGE, 2, "Age " + ztmisscode(AGE) + " outside 18 to 85", 1, 0, "");
    else if (ztanyqc(AGE))
        ztresqc(AGE, 5);
}
