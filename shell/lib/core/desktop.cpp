// Message boxes, the busy cursor and the tool windows' font.
#include "core/engine_binding.h"

#include "core/shell_hooks.h"

#include <QApplication>
#include <QWidget>

void ShowMessageBox(const QString &Title, const QString &Text)
{
    Hooks().messageBox(Title, Text);
}

void ShowTextBox(const QString &Title, const QString &Text)
{
    Hooks().textBox(Title, Text);
}

void SetBusyCursor()
{
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetDefaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void MatchGraphicFontSize(QWidget *Window)
{
    // A size of 0 means none was given.
    if (GraphicFontSize <= 0 || Window->font().pointSize() == GraphicFontSize)
        return;
    QFont font = Window->font();
    font.setPointSize(GraphicFontSize);
    Window->setFont(font);
}
