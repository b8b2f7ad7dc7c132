#include "core/caption_fit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStyleOptionButton>
#include <QVariant>

#include <algorithm>

namespace {

// A caption keeps this much room before the control that follows it.
const int captionGap = 4;
// An edit or a list is not narrowed below this.
const int leastInputWidth = 24;
const char *const tableGeometry = "TableGeometry";

// An edit, a combo box, a list: a control that may be narrowed.
bool isInput(const QWidget *control)
{
    return !qobject_cast<const QAbstractButton *>(control) && !qobject_cast<const QLabel *>(control);
}

// The rows a control shows in: a caption's line of text, centred in its
// box as labels and buttons draw it, or the whole box.
std::pair<int, int> band(const QWidget *control)
{
    if (CaptionWidth(control) == 0)
        return {control->y(), control->y() + control->height()};
    const int text = std::min(control->height(), control->fontMetrics().height());
    const int top = control->y() + (control->height() - text) / 2;
    return {top, top + text};
}

// Boxes of neighbouring rows may touch or overlap by a pixel or two; a
// row is shared when the middle of one band lies within the other.
bool sameRow(const QWidget *a, const QWidget *b)
{
    const auto [aTop, aBottom] = band(a);
    const auto [bTop, bBottom] = band(b);
    const int aMiddle = (aTop + aBottom) / 2, bMiddle = (bTop + bBottom) / 2;
    return (aMiddle >= bTop && aMiddle < bBottom) || (bMiddle >= aTop && bMiddle < aBottom);
}

// Where the next control of the row may start.
int drawnRight(const QWidget *control)
{
    const bool text = CaptionWidth(control) > 0 && !qobject_cast<const QPushButton *>(control);
    return DrawnEnd(control) + (text ? captionGap : 0);
}

void restoreTablePlace(QWidget *control)
{
    const QVariant first = control->property(tableGeometry);
    if (first.isValid())
        control->setGeometry(first.toRect());
    else
        control->setProperty(tableGeometry, control->geometry());
}

// One sweep from left to right; true when a control moved.
bool pushRight(const QList<QWidget *> &controls)
{
    QList<QWidget *> byLeft = controls;
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    bool moved = false;
    for (const QWidget *left : byLeft)
        for (QWidget *right : byLeft)
            if (right->x() > left->x() && right->x() < drawnRight(left) && sameRow(left, right)) {
                right->move(drawnRight(left), right->y());
                moved = true;
            }
    return moved;
}

// A caption pushed past the edge takes the room from the widest input
// before it in its row: that input narrows and what follows it moves back.
void pullInsideEdge(const QList<QWidget *> &controls, int rightEdge)
{
    for (const QWidget *control : controls) {
        const int over = DrawnEnd(control) - rightEdge;
        if (over <= 0 || isInput(control))
            continue;
        QWidget *widest = nullptr;
        for (QWidget *input : controls)
            if (isInput(input) && input->x() < control->x() && sameRow(input, control)
                && (!widest || input->width() > widest->width()))
                widest = input;
        const int cut = widest ? std::min(over, widest->width() - leastInputWidth) : 0;
        if (cut <= 0)
            continue;
        for (QWidget *follower : controls)
            if (follower->x() > widest->x() && sameRow(follower, widest))
                follower->move(follower->x() - cut, follower->y());
        widest->resize(widest->width() - cut, widest->height());
    }
}

void narrowPastEdge(const QList<QWidget *> &controls, int rightEdge)
{
    for (QWidget *control : controls)
        if (isInput(control) && control->x() + control->width() > rightEdge)
            control->resize(std::max(rightEdge - control->x(), leastInputWidth), control->height());
}

}  // namespace

int DrawnEnd(const QWidget *Control)
{
    const int caption = CaptionWidth(Control);
    if (caption > 0 && !qobject_cast<const QPushButton *>(Control))
        return Control->x() + caption;
    return Control->x() + Control->width();
}

int CaptionWidth(const QWidget *Control)
{
    if (const auto *label = qobject_cast<const QLabel *>(Control))
        return label->text().isEmpty() ? 0 : label->sizeHint().width();
    const auto *button = qobject_cast<const QAbstractButton *>(Control);
    if (!button || button->text().isEmpty())
        return 0;
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        // The text and the style's margins, without the least width a
        // style gives a button of its own.
        QStyleOptionButton option;
        option.initFrom(push);
        const QSize text = push->fontMetrics().size(Qt::TextShowMnemonic, push->text());
        return push->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, push).width();
    }
    return button->sizeHint().width();
}

void FitCaptions(const QList<QWidget *> &Controls, int RightEdge)
{
    for (QWidget *control : Controls) {
        restoreTablePlace(control);
        if (const int need = CaptionWidth(control); need > control->width())
            control->resize(need, control->height());
    }
    // Each sweep settles at least one more control of a row.
    for (qsizetype sweep = 0; sweep < Controls.size() && pushRight(Controls); sweep++) {
    }
    pullInsideEdge(Controls, RightEdge);
    narrowPastEdge(Controls, RightEdge);
}
