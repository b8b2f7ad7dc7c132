// Where a person is in the text of a line edit: the cursor and the
// selection, which a completion offered by the box is too (the rest of an
// item's name, selected, for the next key to replace). A text set from
// elsewhere while they type keeps it, so the next key lands where it would
// have.
#pragma once

class QLineEdit;
class QString;

struct TypingPlace {
    int cursor = 0;
    // The selection's start, -1 without one, and its length.
    int start = -1;
    int length = 0;
};

TypingPlace TypingPlaceOf(const QLineEdit *Edit);

// Sets the text, then the cursor and selection at Place, as far as the
// text reaches.
void SetTextAtPlace(QLineEdit *Edit, const QString &Text, const TypingPlace &Place);
