// Message boxes and the busy cursor.
#include "core/engine_binding.h"

#include "core/shell_hooks.h"

#include <QApplication>

void ShowMessageBox(const QString &Title, const QString &Text)
{
    Hooks().messageBox(Title, Text);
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
