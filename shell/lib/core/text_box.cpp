/*
 * Builds a dialog with a read-only text above an OK button and works out the text's minimum size
 * from its lines. The caller owns the dialog, which owns the widgets inside it.
 */
#include "core/text_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

std::unique_ptr<QDialog> MakeTextBox(QWidget *Parent, const QString &Title, const QString &Text)
{
    auto box = std::make_unique<QDialog>(Parent);
    box->setWindowTitle(Title);
    auto *text = new QPlainTextEdit(Text, box.get());
    text->setObjectName(QStringLiteral("Text"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    auto *layout = new QVBoxLayout(box.get());
    layout->addWidget(text);
    layout->addWidget(buttons);

    // The text's own size, then the frame, the document's margins and the
    // cursor's width around it.
    const QFontMetrics metrics(text->font());
    int longest = 0;
    // The split keeps empty parts, so an empty text counts as one line and a line break at the end
    // adds one more.
    const QStringList lines = Text.split(u'\n');
    for (const QString &line : lines)
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // With a frame of 1, a document margin of 4 and a cursor of 1 this is 2 * (1 + 4) + 1 + 2 = 13
    // pixels.
    const int margins = 2 * (text->frameWidth() + int(text->document()->documentMargin())) + text->cursorWidth() + 2;
    QSize wanted(longest + margins + text->verticalScrollBar()->sizeHint().width(),
                 int(lines.size()) * metrics.lineSpacing() + margins);
    if (const QScreen *screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen()) {
        // Room for the box's own frame, margins and button row.
        const QSize room = screen->availableGeometry().size() * 9 / 10 - QSize(40, 100);
        // Width and height are cut separately: on an available area of 1920 by 1080 the room is
        // 1688 by 872, so 2000 by 300 becomes 1688 by 300.
        wanted = wanted.boundedTo(room);
    }
    // Being a minimum, the size still lets the user enlarge the box.
    text->setMinimumSize(wanted);
    return box;
}
