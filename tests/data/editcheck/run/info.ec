/* Field information. */
edit info()
{
    ztmessage(ztvarinfo(AGE, ZTVAR_NUMBER, ""), ",", ztvarinfo(SEX, ZTVAR_REQUIRED, ""), ",", ztvarname(AGE), ",",
              ztvarinfo(BIRTHDT, ZTVAR_TYPE, ""), ",", ztvarinfo(AGE, ZTVAR_STRING_VALUE, ""), ",", ztentrypoint());
}
