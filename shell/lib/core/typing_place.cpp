/*
 * Carries a line edit's cursor and selection across a replacement of its text.
 */
#include "core/typing_place.h"

#include <QLineEdit>

#include <algorithm>

TypingPlace TypingPlaceOf(const QLineEdit *Edit)
{
    return {Edit->cursorPosition(), Edit->selectionStart(), Edit->selectionLength()};
}

void SetTextAtPlace(QLineEdit *Edit, const QString &Text, const TypingPlace &Place)
{
    Edit->setText(Text);
    // A selection is set from its anchor to the cursor.
    if (Place.start >= 0 && Place.start + Place.length <= Text.size()) {
        // With start 2, length 3 and cursor 2, setSelection(5, -3) selects the same characters and
        // leaves the cursor at 2, not 5.
        const bool cursorFirst = Place.cursor == Place.start;
        Edit->setSelection(cursorFirst ? Place.start + Place.length : Place.start,
                           cursorFirst ? -Place.length : Place.length);
    } else {
        Edit->setCursorPosition(std::min(Place.cursor, int(Text.size())));
    }
}
