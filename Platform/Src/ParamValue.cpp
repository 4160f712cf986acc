/*
 * Formats a number with up to twelve significant digits: 3.0 gives "3" and 1e20 gives "1e+20".
 */
#include <Vq/ParamValue.h>

#include <kelocore/Strings.h>

#include <cstdio>

std::u16string Vq::FormatParamValue(double inValue)
{
    constexpr int kSignificantDigits = 12;
    char text[512];
    std::snprintf(text, sizeof text, "%1.*lg", kSignificantDigits, inValue);
    return kelocore::utility::UTF8to16(text);
}
