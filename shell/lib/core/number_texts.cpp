#include "core/number_texts.h"

#include <QByteArray>

#include <charconv>

namespace {

template <typename Number, typename... Format>
std::optional<Number> readWhole(QStringView text, Format... format)
{
    const QByteArray bytes = text.toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    Number value{};
    const auto [end, error] = std::from_chars(first, last, value, format...);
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
    for (qsizetype i = 0; i < Text.size(); i++) {
        const QChar c = Text[i];
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
        if (!allowed)
            return std::nullopt;
    }
    return readWhole<float>(Text, std::chars_format::fixed);
}
