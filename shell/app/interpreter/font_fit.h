// Described places laid out by the font: a description gives its controls
// pixel places and sizes, which hold their captions at the font it was
// written for. At a larger font ([FORM] FontSize) the captions would be cut
// and a group's buttons would run into each other, so the windows of one
// description file are laid out larger, every place and size by one factor:
// the least that gives every caption its room. Where every caption fits,
// nothing moves.
#pragma once

#include <QtGlobal>

class ScriptHost;

// Lays out the components the host's list holds from First on, those one
// description file built, by their font: when a caption (or the value of a
// spin edit or combo box) needs more room than its place gives, every
// place and size is multiplied by the largest factor a control needs, at
// most 3; each window and page the file built then keeps room for what it
// holds, and its window grows to that room where it is smaller.
void FitDescribedControlsToFont(ScriptHost &Host, qsizetype First);
