// What the side bar's node, diagram, path, label and group tools share
// beyond the frame: runs of several changes, the removal of an entry that
// may not exist, the "getg" query of one kind of setting, and their list
// boxes (what the user selected, rows replaced by what the engine holds).
#pragma once

#include <QString>
#include <QStringList>

class QListWidget;
class TRILSideBarControl;

// Runs the changes one after another, each echoed.
void RunChanges(TRILSideBarControl &Bar, const QStringList &Lines);

// Removes the entry Name when it exists.
QString RemoveIfExistsLine(const QString &Name);
// "@getg Path Word": the graphic's settings of one kind, one line each.
QString SettingsQueryLine(const QString &Path, const char *Word);

// The texts of the selected rows, in list order.
QStringList SelectedRows(const QListWidget *List);
// What each selected row names (its text before the first blank), in list
// order.
QStringList SelectedRowNames(const QListWidget *List);
// What a list row names: its text before the first blank.
QString RowName(const QString &Row);
// The list holds exactly Rows.
void ShowRows(QListWidget *List, const QStringList &Rows);
