/*
 * Gives the main window's tests files in a temporary folder and reads back what the console shows.
 * The constructor points the configuration at that folder, so the window made later by Start works
 * on the files the helpers write there. ConsoleLines uses form unchecked and so needs Start first.
 */
#include "testing/main_form_fixture.h"

#include "views/ril_command_view.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>

MainFormTest::MainFormTest()
{
    // QTemporaryDir gives its path without a trailing slash, so it is added here.
    config.ProgramFolder = folder.path() + u'/';
}

MainFormTest::~MainFormTest()
{
    // The window goes while the configuration, the fakes and the side windows still exist.
    form.reset();
}

void MainFormTest::WriteFile(const QString &name, const QByteArray &text)
{
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray MainFormTest::ReadFile(const QString &name)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MainFormTest::MacroFile(const QString &name)
{
    QFile file(QFileInfo(name).isAbsolute() ? name : folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("echo x\n");
    // The line is scripted under the name as given, not the full path: for "a.txt" it is "@a.txt".
    engine.Script("@" + name.toStdString(),
                  {{"output of " + name.toStdString()}, {}, 0,
                   [this, name] { prompts.events.append(QStringLiteral("run ") + name); }});
}

QStringList MainFormTest::ConsoleLines() const
{
    QStringList lines;
    if (form->FConsole)
        for (int i = 0; i < form->FConsole->OutputList->count(); i++)
            lines.append(form->FConsole->OutputList->item(i)->text());
    // The banner is dropped only when it stands complete at the top; otherwise the lines stay as
    // they are.
    const QStringList banner = TMainForm::ConsoleBanner();
    if (lines.mid(0, banner.size()) == banner)
        lines.remove(0, banner.size());
    return lines;
}
