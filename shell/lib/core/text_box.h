// A modal box of preformatted text, such as a help section: a fixed-pitch
// font, one line of the box per line of the text, as wide as the longest
// line and as high as the lines, within the screen (scroll bars beyond it).
#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

// The box made and sized, not yet shown.
std::unique_ptr<QDialog> MakeTextBox(QWidget *Parent, const QString &Title, const QString &Text);
