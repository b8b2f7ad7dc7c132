// The wizard's folder chooser and message boxes, answered by a test.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "installer_dialogs.h"

struct Box {
    QString caption;
    QString text;
};

// Answers the dialogs from lists, and notes every box.
class ScriptedDialogs : public InstallerDialogs
{
public:
    QStringList folders;                 // the chooser's answers; "" cancels
    QList<bool> answers;                 // OK (true) or Cancel, in order
    std::function<void()> whileAsking;   // runs while a question is open
    QStringList prompts;
    QList<Box> boxes;

    QString chooseFolder(QWidget *, const QString &prompt) override
    {
        prompts << prompt;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    bool askOkCancel(QWidget *, const QString &caption, const QString &text) override
    {
        boxes << Box{caption, text};
        if (whileAsking)
            whileAsking();
        return !answers.isEmpty() && answers.takeFirst();
    }
    void tell(QWidget *, const QString &caption, const QString &text) override { boxes << Box{caption, text}; }
};
