// The graphic status window: one per process, made when the engine binding
// registers its callbacks. Its table of settings comes later; until then it
// holds only what the binding sets.
#pragma once

#include "core/engine_binding.h"

#include <QStringList>
#include <QWidget>

class TRILStatusForm : public QWidget {
    Q_OBJECT

public:
    explicit TRILStatusForm(QWidget *Parent = nullptr);

    // Every command of this window runs through it, captured.
    EngineCommandRunner RunCommand = nullptr;
    // Where the replies of RunCommand are read.
    QStringList *CapturedLines = nullptr;

    void FreeParameterControls();
};
