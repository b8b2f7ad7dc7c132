// Where the built components stand: the bound of every place and size a
// description or /ui gives, and the page control a page is on.
#pragma once

class QTabWidget;
class QWidget;

// Every place and size lies within this many pixels either side of 0: more
// makes no sense on any screen, and Qt's geometry sums must not overflow.
// The pass refuses larger values.
constexpr int MaxGeometry = 8192;
// A value from /ui brought within the bound.
int BoundGeometry(int Value);

// The page control that holds Page as a page, with the page's index; null
// for a widget that is no page.
QTabWidget *PageControlOf(QWidget *Page, int &Index);
