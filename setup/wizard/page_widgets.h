// Small helpers the four pages share to make their labels and buttons.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// A label with its object name and text, bold when asked.
QLabel *makeLabel(QWidget *parent, const char *name, const char *text, bool bold = false);
QPushButton *makeButton(QWidget *parent, const char *name, const char *text);
// The buttons at the right, as the page's bottom row.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);
