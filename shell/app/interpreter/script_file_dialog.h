// The open or save dialog an action button comes with: what the dialog will
// show, listed under the button's name and "Dlg" and run through the
// prompter when the button is clicked.
#pragma once

#include "prompts/prompter.h"

#include <QObject>

class TScriptFileDialog : public QObject {
    Q_OBJECT

public:
    TScriptFileDialog(bool IsSave, QObject *Owner) : QObject(Owner), Save(IsSave) {}

    const bool Save;
    FileDialogSpec Dialog;
};
