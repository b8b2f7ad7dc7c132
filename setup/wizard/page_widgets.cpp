/*
 * Makes the labels, push buttons and bottom button row of the installer's pages. Labels and
 * buttons belong to the given parent and carry an object name to find them by.
 */
#include "page_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, bool bold)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    // Paths and names are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    // In a dialog, an auto-default button would take over the Enter key whenever it has the focus.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    // Made without a parent: the layout it is added to becomes its owner.
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}
