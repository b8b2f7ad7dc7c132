// The graphic camera window: one per process, made when the engine binding
// registers its callbacks. Its view-point controls come later; until then it
// holds only what the binding sets.
#pragma once

#include "core/engine_binding.h"

#include <QStringList>
#include <QWidget>

class TRILCameraForm : public QWidget {
    Q_OBJECT

public:
    explicit TRILCameraForm(QWidget *Parent = nullptr);

    // Every command of this window runs through it, captured.
    EngineCommandRunner RunCommand = nullptr;
    // Where the replies of RunCommand are read.
    QStringList *CapturedLines = nullptr;

    void SetGraphicPath(const QString &Path);

private:
    QString FGraphicPath;
};
