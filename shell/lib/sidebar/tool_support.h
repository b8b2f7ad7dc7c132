// What the side bar's node, diagram, path, label and group tools share
// beyond the frame: their list boxes (what the user selected, rows replaced
// by what the engine holds).
#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

// The texts of the selected rows, in list order.
QStringList SelectedRows(const QListWidget *List);
// What each selected row names (its text before the first blank), in list
// order.
QStringList SelectedRowNames(const QListWidget *List);
// What a list row names: its text before the first blank.
QString RowName(const QString &Row);
// The list holds exactly Rows.
void ShowRows(QListWidget *List, const QStringList &Rows);
