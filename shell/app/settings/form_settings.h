// The window keys of a settings section ("Caption", "Left", "Top", "Width",
// "Height", "WindowState", "Position") and the placing of a window by its
// position mode.
#pragma once

#include "descriptions/form_enums.h"

#include <QList>
#include <QRect>
#include <QString>

#include <utility>

class IniFile;
class QWidget;

// Reads the keys of Section into the window; a word for "WindowState" or
// "Position" that is none of the known ones leaves the window's own. A key
// the section lacks gives its default, or with HeldKeysOnly leaves the
// window's own value. The window is kept on the desktop: no larger than it,
// and moved inside it; the writer writes that place back.
void ReadFormSettings(const IniFile &Settings, const QString &Section, QWidget *Form,
                      bool HeldKeysOnly = false);
void WriteFormSettings(IniFile &Settings, const QString &Section, const QWidget *Form);
// The keys WriteFormSettings writes, in order, each with its value.
QList<std::pair<QString, QString>> FormSettingsKeys(const QWidget *Form);

// The position mode of a window (poDesigned until one is set).
TPosition FormPosition(const QWidget *Form);
void SetFormPosition(QWidget *Form, TPosition Mode);

// Places the window by its mode: at Geometry (poDesigned), centred on the
// desktop, the screen or its owner window, or where the window manager puts
// it (poDefault: position and size; poDefaultPosOnly: position only).
void PlaceForm(QWidget *Form, const QRect &Geometry);
