// Small conversions and 3-D helpers the shell uses to turn control values into
// numbers and back. They touch no engine state. Text results live in one
// buffer per function, reused by its next call.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ril.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/c_locale.h"

namespace ril {
namespace {

constexpr double degrees_to_radians = 3.14159265358979323846 / 180.0;

// Large enough for "%f" of any double (309 digits before the point).
constexpr size_t text_result_size = 400;

const char *text_or_empty(const char *text)
{
    return text ? text : "";
}

int clamp_to_int(double value)
{
    // Converting a NaN or an out-of-range double to int is undefined, so these cases are settled
    // before the cast. The limits lie one past the int range because the cast drops the fraction:
    // 2147483647.9 still becomes 2147483647, and -2147483648.5 becomes -2147483648.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// strtof in the "C" locale: a float read directly, not rounded twice.
float read_single(const char *text)
{
    text = text_or_empty(text);
    char *end = nullptr;
    float value = strtof_l(text, &end, c_locale());
    // An unmoved end means that no number was found, as in "abc", and gives 0. Text after a number
    // is ignored, so "12abc" gives 12.
    return end == text ? 0.0f : value;
}

// "%f" of value in a function's own result buffer.
const char *fixed_text(char (&text)[text_result_size], double value)
{
    // The parameter is a reference to the array, so sizeof gives its full 400 bytes and not the
    // size of a pointer.
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The result of repeatedly subtracting 360 while above 360 and adding it while
// below 0, without the loop (which never ends for huge values or infinity).
float wrap_degrees(float value)
{
    // fmod of an infinity would give a NaN, so such values go back unchanged.
    if (!std::isfinite(value))
        return value;
    // Exactly 360 is not above 360 and stays. Multiples above it end at 360 as well: 720 gives
    // 360, while 725 gives 5.
    if (value > 360.0f) {
        float rest = std::fmod(value, 360.0f);
        return rest == 0.0f ? 360.0f : rest;
    }
    if (value < 0.0f) {
        float rest = std::fmod(value, 360.0f);
        // Here multiples end at 0: -360 gives 0, while -30 gives 330. The literal also replaces
        // the negative zero that fmod returns for them.
        return rest == 0.0f ? 0.0f : rest + 360.0f;
    }
    return value;
}

}  // namespace
}  // namespace ril

char *StrChar(const char *text, char c)
{
    ril::c_locale_scope guard;
    // strchr would find the terminator for '\0', so that case is answered with null. A match
    // points into the caller's text; nothing is copied.
    if (!text || c == '\0')
        return nullptr;
    return const_cast<char *>(std::strchr(text, c));
}

float IntegerToSingle(int value)
{
    ril::c_locale_scope guard;
    // A float holds integers exactly only up to 16777216; 16777217 comes back as 16777216.
    return static_cast<float>(value);
}

int SingleToInteger(float value)
{
    ril::c_locale_scope guard;
    return ril::clamp_to_int(value);
}

double IntegerToDouble(int value)
{
    ril::c_locale_scope guard;
    return static_cast<double>(value);
}

int DoubleToInteger(double value)
{
    ril::c_locale_scope guard;
    return ril::clamp_to_int(value);
}

int StringToBoolean(const char *text)
{
    ril::c_locale_scope guard;
    text = ril::text_or_empty(text);
    // Only these three spellings are true. "1", "yes" and "tRUE" give 0.
    return std::strcmp(text, "true") == 0 || std::strcmp(text, "True") == 0 ||
           std::strcmp(text, "TRUE") == 0;
}

const char *BooleanToString(int value)
{
    ril::c_locale_scope guard;
    static char text[8];
    // Only 1 counts as true here; 2 or -1 gives "False".
    std::snprintf(text, sizeof text, "%s", value == 1 ? "True" : "False");
    return text;
}

int StringToInteger(const char *text)
{
    ril::c_locale_scope guard;
    return ril::read_long(text);
}

const char *IntegerToString(int value)
{
    ril::c_locale_scope guard;
    // The longest result, "-2147483648", takes 11 characters and the terminator.
    static char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

float StringToSingle(const char *text)
{
    ril::c_locale_scope guard;
    return ril::read_single(text);
}

const char *SingleToString(float value)
{
    ril::c_locale_scope guard;
    static char text[ril::text_result_size];
    return ril::fixed_text(text, value);
}

double StringToDouble(const char *text)
{
    ril::c_locale_scope guard;
    return ril::read_double(text);
}

const char *DoubleToString(double value)
{
    ril::c_locale_scope guard;
    static char text[ril::text_result_size];
    return ril::fixed_text(text, value);
}

float StringToDegree(const char *text)
{
    ril::c_locale_scope guard;
    return ril::wrap_degrees(ril::read_single(text));
}

const char *DegreeToString(float value)
{
    ril::c_locale_scope guard;
    static char text[ril::text_result_size];
    // The value is printed as it stands, without wrapping: 725 gives "725.000000", although
    // StringToDegree would read that text as 5.
    return ril::fixed_text(text, value);
}

void PrepareDegree(float *value)
{
    ril::c_locale_scope guard;
    if (value)
        *value = ril::wrap_degrees(*value);
}

void MulMatVec(const float *m, const float *v, float *r)
{
    ril::c_locale_scope guard;
    // Rows are four floats apart, and the fourth column of m is not applied. The local result lets
    // r be the same array as v.
    float out[3];
    for (int i = 0; i < 3; i++)
        out[i] = m[i * 4] * v[0] + m[i * 4 + 1] * v[1] + m[i * 4 + 2] * v[2];
    std::memcpy(r, out, sizeof out);
}

void MulMatMat(const float *a, const float *b, float *c)
{
    ril::c_locale_scope guard;
    float out[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            float sum = 0.0f;
            // The sum runs over four terms, so the fourth column of a and the fourth row of b take
            // part: b must have at least 15 readable floats.
            for (int k = 0; k < 4; k++)
                sum += a[i * 4 + k] * b[k * 4 + j];
            out[i][j] = sum;
        }
    // Only the first three floats of the first three rows are written; the rest of c keeps its
    // contents. Copying at the end lets c be a or b.
    for (int i = 0; i < 3; i++)
        std::memcpy(c + i * 4, out[i], sizeof out[i]);
}

void Project3D(float *point)
{
    ril::c_locale_scope guard;
    if (!point)
        return;
    float z = point[2];
    // At a depth near 0 the scale would be about 1, so the point is left alone. At z = 256 x and y
    // are halved; z itself is kept.
    if (std::fabs(z) > 0.00001f) {
        point[0] = 256.0f * point[0] / (z + 256.0f);
        point[1] = 256.0f * point[1] / (z + 256.0f);
    }
}

void Rotate3D(float alpha, float beta, float *point)
{
    ril::c_locale_scope guard;
    if (!point)
        return;
    double a = alpha * ril::degrees_to_radians;
    double b = beta * ril::degrees_to_radians;
    // The point is read out first, so no result feeds a later formula. It turns by alpha about the
    // z axis, then by beta about the x axis, and the order matters: with 90 and 90 degrees (1, 0,
    // 0) goes to (0, 1, 0) and then to (0, 0, 1).
    double x = point[0], y = point[1], z = point[2];
    double x1 = x * std::cos(a) - y * std::sin(a);
    double y1 = x * std::sin(a) + y * std::cos(a);
    double y2 = y1 * std::cos(b) - z * std::sin(b);
    double z1 = y1 * std::sin(b) + z * std::cos(b);
    point[0] = static_cast<float>(x1);
    point[1] = static_cast<float>(y2);
    point[2] = static_cast<float>(z1);
}
