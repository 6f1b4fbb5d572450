/*
 * Checks decimal text by hand, then lets strtod convert just the part that passed. DecimalToFloat
 * skips leading blanks and hands the rest to ParseDecimal, which itself accepts none.
 */
#include "core/Decimal.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace cmn {

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool ParseDecimal(const char* text, double& value, const char** end)
{
    if (!text)
        return false;
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (IsDigit(*p))
        ++p;
    bool any = p != digits;
    if (*p == '.') {
        const char* fraction = ++p;
        while (IsDigit(*p))
            ++p;
        // Digits on either side of the point suffice: "5." and ".5" pass, "." alone does not.
        any = any || p != fraction;
    }
    if (!any)
        return false;
    if (*p == 'e' || *p == 'E') {
        // An exponent without digits is left unread: "2e+" gives 2 with `end` at the 'e'.
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    // strtod sees only the validated decimal text, so it cannot take hex,
    // "nan" or "inf"; the program never changes the C locale.
    const std::string number(text, p);
    const double parsed = std::strtod(number.c_str(), nullptr);
    // "1e999" becomes infinity and is refused, with `value` and `end` left untouched.
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    if (end)
        *end = p;
    return true;
}

double DecimalToFloat(const char* text)
{
    if (!text)
        return 0.0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    double value = 0.0;
    return ParseDecimal(text, value) ? value : 0.0;
}

} // namespace cmn
