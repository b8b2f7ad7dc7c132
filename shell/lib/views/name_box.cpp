#include "views/name_box.h"

#include "core/typing_place.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>

NameBox::NameBox(QWidget *Owner) : DropDownComboBox(Owner)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
}

void NameBox::SetNames(const QStringList &Names)
{
    const QSignalBlocker blocker(this);
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const TypingPlace place = TypingPlaceOf(edit);
    const QString prefix = completer() ? completer()->completionPrefix() : QString();
    RenewItems(Names);
    FollowText();
    // Losing its current item, or taking none, the box writes another text
    // and completes from it: the text, its place and the completion go back.
    if (edit->text() != text) {
        SetTextAtPlace(edit, text, place);
        if (completer())
            completer()->setCompletionPrefix(prefix);
    }
}

// Emptied and filled again, the box would lose its current item and the
// completion it offers, and complete from the first name: Return then took
// that name instead of the one shown. Only the names that went are removed
// and only those that came are inserted.
void NameBox::RenewItems(const QStringList &Names)
{
    const QSet<QString> wanted(Names.begin(), Names.end());
    for (int i = count() - 1; i >= 0; i--)
        if (!wanted.contains(itemText(i)))
            removeItem(i);
    for (int i = 0; i < Names.size(); i++)
        if (i >= count() || itemText(i) != Names[i])
            insertItem(i, Names[i]);
    while (count() > Names.size())
        removeItem(count() - 1);
}

void NameBox::FollowText()
{
    const int named = findText(lineEdit()->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (named != currentIndex())
        setCurrentIndex(named);
}

// Return with a completion offered would take the completer's own choice,
// which a renewed list may have changed; the name shown is taken instead.
bool NameBox::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == lineEdit() && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            lineEdit()->end(false);
    }
    return DropDownComboBox::eventFilter(Watched, Event);
}
