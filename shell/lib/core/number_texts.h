// Numbers typed by the user, read whole and in the "C" locale.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// An optional "-" and digits, within 32 bits.
std::optional<int32_t> ReadInteger(QStringView Text);
// An optional "-", then digits and points ("2.5", ".5", "3.").
std::optional<float> ReadFloat(QStringView Text);
// A float in any form std::from_chars reads whole: with an exponent
// ("1e-07"), "inf", "-inf" and "nan" too, as ShortestFloatText writes them.
std::optional<float> ReadAnyFloat(QStringView Text);
// The shortest text that reads back as the same float ("152.7", "1e-07"),
// as the engine writes a float into a file or a reply: a whole value keeps
// ".0" ("3.0"), the infinities are "inf" and "-inf", every NaN is "nan".
QString ShortestFloatText(float Value);
