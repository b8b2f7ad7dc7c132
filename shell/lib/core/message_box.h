// A modal box of a message: its icon beside the text, a row of buttons
// below. The text wraps at a readable width, inside a word wider than that
// too (a long path); where the box would be taller than the screen the
// text scrolls, so the box and its buttons stay on it.
#pragma once

#include <QDialogButtonBox>
#include <QString>
#include <QStyle>

#include <memory>

class QDialog;
class QWidget;

// The box made and sized, not yet shown, with the style's icon Icon
// (QStyle::SP_MessageBoxCritical, ...). Its exec() answers the button
// clicked (QDialogButtonBox::Ok, Yes, No, ...), or QDialog::Rejected for
// Escape and the window's close button; Default is the button Return
// clicks.
std::unique_ptr<QDialog> MakeMessageBox(QWidget *Parent, QStyle::StandardPixmap Icon, const QString &Title,
                                        const QString &Text, QDialogButtonBox::StandardButtons Buttons,
                                        QDialogButtonBox::StandardButton Default);
