#include "core/message_box.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// A line wider than this wraps, as in the desktop's own boxes.
constexpr int wrapWidth = 500;

// The focus a label of these flags takes: a text taken by the mouse is
// copied with Ctrl+C once clicked.
Qt::FocusPolicy focusFor(Qt::TextInteractionFlags flags)
{
    if (flags & (Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard))
        return Qt::StrongFocus;
    if (flags & (Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse))
        return Qt::ClickFocus;
    return Qt::NoFocus;
}

// Read-only text that looks like a label on the box's background. It wraps
// between words, and inside a word wider than the box (a long path), so the
// end of every line can be read.
QTextEdit *makeText(QWidget *box, const QString &text)
{
    auto *edit = new QTextEdit(box);
    edit->setObjectName(QStringLiteral("Text"));
    // Messages may end their lines with CR LF.
    edit->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::NoFrame);
    edit->viewport()->setAutoFillBackground(false);
    edit->document()->setDocumentMargin(0);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As the style lets a message box's text be taken (by the mouse, mostly).
    const auto flags = Qt::TextInteractionFlags(
        box->style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, box));
    edit->setTextInteractionFlags(flags);
    edit->setFocusPolicy(focusFor(flags));
    return edit;
}

// The text at its own width up to the wrap width, as high as its lines
// then; within Room, beyond which it scrolls.
void sizeText(QTextEdit *text, const QSize &room)
{
    // Measured in fractions of a pixel, as the text is laid out, with a
    // pixel or two to spare so that a line as wide as that does not wrap.
    const QFontMetricsF metrics(text->font());
    qreal longest = 0;
    for (const QString &line : text->toPlainText().split(u'\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int width = std::max(1, std::min({int(std::ceil(longest)) + 2, wrapWidth, room.width()}));
    // Its height laid out at that width as the box lays it out, in a
    // document of its own, laid out at once.
    QTextDocument laidOut;
    laidOut.setDefaultFont(text->font());
    laidOut.setDocumentMargin(text->document()->documentMargin());
    QTextOption wrapping = text->document()->defaultTextOption();
    wrapping.setWrapMode(text->wordWrapMode());
    laidOut.setDefaultTextOption(wrapping);
    laidOut.setPlainText(text->toPlainText());
    laidOut.setTextWidth(width);
    const int height = int(std::ceil(laidOut.size().height()));
    // The box wraps at that width whatever size the widget has before it
    // is shown.
    text->setLineWrapMode(QTextEdit::FixedPixelWidth);
    text->setLineWrapColumnOrWidth(width);
    // The scroll bar is there or not from the start: one that came and went
    // with the layout would narrow the text it made room for.
    if (height <= room.height()) {
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setFixedSize(width, std::max(1, height));
        return;
    }
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFixedSize(width + text->verticalScrollBar()->sizeHint().width(), std::max(1, room.height()));
}

}  // namespace

std::unique_ptr<QDialog> MakeMessageBox(QWidget *Parent, QStyle::StandardPixmap Icon, const QString &Title,
                                        const QString &Text, QDialogButtonBox::StandardButtons Buttons,
                                        QDialogButtonBox::StandardButton Default)
{
    auto box = std::make_unique<QDialog>(Parent);
    box->setWindowTitle(Title);
    auto *icon = new QLabel(box.get());
    icon->setObjectName(QStringLiteral("Icon"));
    QStyle *style = box->style();
    const int iconSize = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
    icon->setPixmap(style->standardIcon(Icon, nullptr, box.get()).pixmap(iconSize, iconSize));
    QTextEdit *text = makeText(box.get(), Text);
    auto *buttons = new QDialogButtonBox(Buttons, box.get());
    QDialog *dialog = box.get();
    QObject::connect(buttons, &QDialogButtonBox::clicked, dialog,
                     [dialog, buttons](QAbstractButton *button) { dialog->done(buttons->standardButton(button)); });
    if (QPushButton *button = buttons->button(Default)) {
        button->setDefault(true);
        button->setFocus();
    }
    auto *layout = new QGridLayout(dialog);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(text, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The text is measured in the font the style gives it when shown.
    dialog->ensurePolished();
    // A tenth of the screen is left for the window's frame and title.
    const QScreen *screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() * 9 / 10 : QSize(640, 480);
    const QMargins margins = layout->contentsMargins();
    const QSize around(
        margins.left() + margins.right() + icon->sizeHint().width() + std::max(0, layout->horizontalSpacing()),
        margins.top() + margins.bottom() + buttons->sizeHint().height() + std::max(0, layout->verticalSpacing()));
    sizeText(text, available - around);
    return box;
}
