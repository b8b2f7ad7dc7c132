#include "core/message_box.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// A line wider than this wraps, as in the desktop's own boxes.
constexpr int wrapWidth = 500;

QLabel *makeText(QWidget *box, const QString &text)
{
    auto *label = new QLabel(box);
    label->setObjectName(QStringLiteral("Text"));
    label->setTextFormat(Qt::PlainText);
    // Messages may end their lines with CR LF.
    label->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As the style lets a message box's text be taken (by the mouse, mostly).
    label->setTextInteractionFlags(Qt::TextInteractionFlags(
        box->style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, box)));
    return label;
}

// The text at its own width up to the wrap width, as high as its lines
// then; within Room, beyond which it scrolls.
void sizeTextArea(QScrollArea *area, const QLabel *text, const QSize &room)
{
    // Measured in fractions of a pixel, as the label lays its text out.
    const QFontMetricsF metrics(text->font());
    int longest = 0;
    for (const QString &line : text->text().split(u'\n'))
        longest = std::max(longest, int(std::ceil(metrics.horizontalAdvance(line))));
    const int width = std::max(1, std::min({longest + 1, wrapWidth, room.width()}));
    const int height = text->heightForWidth(width);
    // The scroll bar is there or not from the start: one that came and went
    // with the layout would narrow the text it made room for.
    if (height <= room.height()) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFixedSize(width, height);
        return;
    }
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFixedSize(width + area->verticalScrollBar()->sizeHint().width(), std::max(1, room.height()));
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
    QLabel *text = makeText(box.get(), Text);
    auto *area = new QScrollArea(box.get());
    area->setObjectName(QStringLiteral("TextArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(text);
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
    layout->addWidget(area, 0, 1);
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
    sizeTextArea(area, text, available - around);
    return box;
}
