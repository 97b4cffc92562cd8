edit CheckWeight(number w)
{
    if (w > 200) {
        message("Weight above 200 kg: please confirm.");
    }
}
number BodyMassIndex(number weight, number height)
{
    return weight / ((height / 100) * (height / 100));
}
