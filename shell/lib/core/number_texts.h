// Numbers typed by the user, read whole and in the "C" locale.
#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// An optional "-" and digits, within 32 bits.
std::optional<int32_t> ReadInteger(QStringView Text);
// An optional "-", then digits and points ("2.5", ".5", "3.").
std::optional<float> ReadFloat(QStringView Text);
