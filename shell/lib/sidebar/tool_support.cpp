/*
 * Reads selections out of the side bar's list boxes as texts, and replaces a list's rows while
 * keeping the selection.
 */
#include "sidebar/tool_support.h"

#include <QListWidget>

QStringList SelectedRows(const QListWidget *List)
{
    QStringList rows;
    for (int row = 0; row < List->count(); row++)
        if (List->item(row)->isSelected())
            rows += List->item(row)->text();
    return rows;
}

QStringList SelectedRowNames(const QListWidget *List)
{
    QStringList names;
    for (const QString &row : SelectedRows(List))
        names += RowName(row);
    return names;
}

// "n1 abc" gives "n1"; a row without a blank is returned whole.
QString RowName(const QString &Row)
{
    const qsizetype blank = Row.indexOf(u' ');
    return blank < 0 ? Row : Row.left(blank);
}

void ShowRows(QListWidget *List, const QStringList &Rows)
{
    QStringList shown, selected;
    for (int i = 0; i < List->count(); i++) {
        shown.append(List->item(i)->text());
        if (List->item(i)->isSelected())
            selected.append(shown.last());
    }
    // A re-read after every redraw must not drop what the user selected.
    if (shown == Rows)
        return;
    // Clearing also loses the selection, so it is restored by text; a selected row that Rows no
    // longer holds drops out.
    List->clear();
    List->addItems(Rows);
    for (int i = 0; i < List->count(); i++)
        List->item(i)->setSelected(selected.contains(List->item(i)->text()));
}
