// Captions sized to their text: the pixel places of the tools' tables hold
// the captions of a small font, and a larger one would cut them or slide
// them under the control beside them.
#pragma once

#include <QList>

class QWidget;

// Widens every label, button and check box of Controls (one group of
// neighbours, such as one tool's controls) to its caption and moves a
// control that would cover a caption, or a box it overlaps, to the right
// along its row; places that fit stay. A row that then passes RightEdge
// narrows its last edit, combo box or list, down to a least width. Each
// control's first place is kept, so a second call (after a font change)
// starts from the table again.
void FitCaptions(const QList<QWidget *> &Controls, int RightEdge);

// The width Control's caption needs at its font; 0 for a control without a
// caption.
int CaptionWidth(const QWidget *Control);

// Where Control's drawing ends: a caption's at its text (a label's or a
// check box's box may reach further), a button's or an input's at its box.
int DrawnEnd(const QWidget *Control);
