#include "interpreter/font_fit.h"

#include "core/caption_fit.h"
#include "interpreter/kind_builders.h"
#include "settings/form_settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Past this the places are no design for the font: a caption far longer
// than its box is the description's own, and the windows would outgrow
// any screen.
constexpr double largestFactor = 3.0;
// A button's frame and the room the style leaves round its text, above and
// below it together.
constexpr int buttonFrame = 6;

// A group box's title and frame, and the buttons of a radio group in their
// column: the title's width or the widest button's, and a line for each
// button between the column's margins. The column squeezes the buttons'
// own boxes, which are taller than a line; their captions stay apart while
// each button's share of the column, its spacing below included, holds a
// line.
QSize groupNeed(const QGroupBox *group, int line)
{
    const QSize frame = group->size() - group->contentsRect().size();
    const auto *column = qobject_cast<const QBoxLayout *>(group->layout());
    const int buttons = column ? column->count() : 0;
    if (buttons == 0)
        return {group->minimumSizeHint().width(), frame.height()};
    const QMargins margins = column->contentsMargins();
    const int indicator = group->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, group);
    return {group->minimumSizeHint().width(), frame.height() + margins.top() + margins.bottom() +
                                                  buttons * std::max(line, indicator) -
                                                  std::max(column->spacing(), 0)};
}

// The size the control's text needs at its font; 0 where it needs nothing
// (a list, a grid or a view scrolls; an edit's width is for what is typed).
QSize textNeed(const QWidget *control)
{
    const int line = control->fontMetrics().height();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text().isEmpty() ? QSize() : QSize(label->sizeHint().width(), line);
    if (const auto *push = qobject_cast<const QPushButton *>(control))
        return push->text().isEmpty() ? QSize() : QSize(CaptionWidth(push), line + buttonFrame);
    if (const auto *tool = qobject_cast<const QToolButton *>(control)) {
        if (tool->text().isEmpty())
            return {};
        const int glyph = tool->icon().isNull() ? 0 : tool->iconSize().height();
        return {tool->sizeHint().width(), std::max(line, glyph) + buttonFrame};
    }
    if (qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control))
        return static_cast<const QAbstractButton *>(control)->text().isEmpty() ? QSize() : control->sizeHint();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return groupNeed(group, line);
    // The value shown whole: a spin edit's widest, a combo box's longest item.
    if (qobject_cast<const QSpinBox *>(control) || qobject_cast<const QComboBox *>(control))
        return control->minimumSizeHint();
    if (qobject_cast<const QLineEdit *>(control))
        return {0, control->minimumSizeHint().height()};
    return {};
}

bool isControl(const ScriptComponent &entry)
{
    return entry.Kind != TComponentKind::None && !IsNonVisualKind(entry.Kind) && !IsWindowKind(entry.Kind);
}

int scaled(int value, double factor)
{
    return int(std::lround(value * factor));
}

QRect scaledRect(const QRect &rect, double factor)
{
    const int left = scaled(rect.left(), factor), top = scaled(rect.top(), factor);
    return {left, top, scaled(rect.left() + rect.width(), factor) - left,
            scaled(rect.top() + rect.height(), factor) - top};
}

// A control its container's alignment places: the container's size gives
// its own.
bool aligned(const QWidget *control)
{
    const QWidget *container = control->parentWidget();
    return container && container->layout() && container->layout()->indexOf(control) >= 0;
}

// The room the window's client area needs for the controls placed in it
// by their own places, with the margin they keep at its top and left kept
// at its right and bottom too.
QSize roomFor(QWidget *client, const QList<QWidget *> &controls)
{
    int right = 0, bottom = 0, left = INT_MAX, top = INT_MAX;
    for (QWidget *control : controls) {
        if (aligned(control) || !client->isAncestorOf(control))
            continue;
        const QRect place(control->mapTo(client, QPoint(0, 0)), control->size());
        right = std::max(right, place.right() + 1);
        bottom = std::max(bottom, place.bottom() + 1);
        left = std::min(left, place.left());
        top = std::min(top, place.top());
    }
    if (left == INT_MAX)
        return {};
    return {right + std::max(left, 0), bottom + std::max(top, 0)};
}

// A window (the main window, for pages) grown to the room its pages and
// controls now need, placed again as its position mode says: a centred
// window stays centred, and so on the desktop.
void takeRoom(QWidget *top)
{
    const QSize room = top->size().expandedTo(top->minimumSizeHint());
    if (room != top->size())
        PlaceForm(top, QRect(top->pos(), room));
}

// The factor the control needs for its caption (or the value of its box)
// to show whole at its font: the larger of what the text needs over its
// width and over its height. 0 for a control that needs nothing, or has no
// size (a control without WIDTH or HEIGHT shows nothing, by design).
double captionShortfall(const QWidget *control)
{
    if (control->width() <= 0 || control->height() <= 0)
        return 0;
    const QSize need = textNeed(control);
    return std::max(double(need.width()) / control->width(), double(need.height()) / control->height());
}

}  // namespace

void FitDescribedControlsToFont(ScriptHost &Host, qsizetype First)
{
    const TScriptComponents &components = Host.Components();
    QList<QWidget *> controls, windows;
    for (qsizetype i = First; i < components.size(); i++) {
        auto *widget = qobject_cast<QWidget *>(components.At(i));
        if (!widget)
            continue;
        if (isControl(components[i]))
            controls.append(widget);
        else if (IsWindowKind(components[i].Kind))
            windows.append(widget);
    }
    double factor = 1;
    for (const QWidget *control : controls)
        factor = std::max(factor, captionShortfall(control));
    factor = std::min(factor, largestFactor);
    if (factor <= 1)
        return;
    for (QWidget *control : controls) {
        control->setGeometry(scaledRect(control->geometry(), factor));
        if (aligned(control))
            control->parentWidget()->layout()->invalidate();
    }
    QList<QWidget *> tops;
    for (QWidget *window : windows)
        if (QWidget *client = ClientArea(window)) {
            client->setMinimumSize(roomFor(client, controls));
            if (!tops.contains(client->window()))
                tops.append(client->window());
        }
    for (QWidget *top : tops)
        takeRoom(top);
}
