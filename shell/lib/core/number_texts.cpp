/*
 * Converts between texts and numbers with std::from_chars and std::to_chars, which ignore the
 * locale. The readers share one helper that accepts a text only when it is used up to its last
 * character; ReadFloat narrows the allowed characters first.
 */
#include "core/number_texts.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

template <typename Number, typename... Format>
std::optional<Number> readWhole(QStringView text, Format... format)
{
    const QByteArray bytes = text.toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    Number value{};
    const auto [end, error] = std::from_chars(first, last, value, format...);
    // An empty text or a value out of range sets error; "12a" stops at the "a", so end differs
    // from last.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> ReadInteger(QStringView Text)
{
    return readWhole<int32_t>(Text);
}

std::optional<float> ReadFloat(QStringView Text)
{
    // Letters are barred, so "1e5", "inf" and "nan" are refused; "1.2.3" passes this loop but is
    // not read whole below.
    for (qsizetype i = 0; i < Text.size(); i++) {
        const QChar c = Text[i];
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
        if (!allowed)
            return std::nullopt;
    }
    return readWhole<float>(Text, std::chars_format::fixed);
}

std::optional<float> ReadAnyFloat(QStringView Text)
{
    return readWhole<float>(Text);
}

QString ShortestFloatText(float Value)
{
    // std::to_chars may write a NaN with a sign or a suffix, so its text is fixed here.
    if (std::isnan(Value))
        return QStringLiteral("nan");
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
    QString shown = QString::fromLatin1(text, end - text);
    // A whole value keeps a point, so that it reads as a float again.
    if (std::string_view(text, static_cast<size_t>(end - text)).find_first_not_of("-0123456789") ==
        std::string_view::npos)
        shown += QStringLiteral(".0");
    return shown;
}
