// The keys each kind reads. A key its kind does not read would do nothing,
// and a number or a word that does not read as one would fall back to the
// default, all without a word: the pass refuses such a line instead.
#pragma once

#include "descriptions/form_readers.h"
#include "script/script_components.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// Whether Kind reads the upper-case Key: its own keys, COMPONENT, NAME and
// APPNAME, PARENT for every kind but the windows, FORM for the kinds that
// show, hide or flip one.
bool KindReadsKey(TComponentKind Kind, QStringView Key);
// Whether Kind reads the upper-case Key as an integer.
bool KindReadsInteger(TComponentKind Kind, QStringView Key);
// The words Kind reads the upper-case Key as (a truth or an enumeration),
// or nothing for a key read as a text or a number.
std::optional<DescWords> KindReadsWord(TComponentKind Kind, QStringView Key);
// Every key some kind reads, upper case.
const QStringList &AllDescKeys();

// The range of an integer key beyond the 32 bits: false for a key without
// one of its own (the places and sizes have MaxGeometry).
bool KeyRange(QStringView Key, int &Lowest, int &Highest);
