/*
 * Carries a window's caption, place, state and position mode between the widget and a settings
 * section. Reading bounds the stored rectangle to the desktop, sets state and mode, and leaves the
 * placing to PlaceForm, which takes the mode back from the widget. Writing collects the same keys
 * through FormSettingsKeys, bounded the same way, and hands them to the IniFile as text.
 */
#include "settings/form_settings.h"

#include "descriptions/form_readers.h"
#include "settings/ini_file.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The mode is kept on the widget as a dynamic property holding the enum's integer, so any QWidget
// can carry one without a class of its own.
const char positionProperty[] = "Position";

QRect centredIn(const QRect &area, const QSize &size)
{
    // With an area of 1920 x 1080 at 0,0 and a size of 640 x 480, the centre is 959,539 and the
    // top left corner becomes 640,300.
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    return placed;
}

QRect centreArea(const QWidget *form, TPosition mode)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    switch (mode) {
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter:
        // An owner that is hidden or absent gives no useful centre, so the screen's free space
        // takes its place.
        if (owner && owner->isVisible())
            return owner->frameGeometry();
        return screen ? screen->availableGeometry() : QRect();
    case TPosition::poDesktopCenter:
        return screen ? screen->availableVirtualGeometry() : QRect();
    default:
        return screen ? screen->availableGeometry() : QRect();
    }
}

// The desktop a window may cover: every screen's available space, or a
// plain 640 x 480 where no screen is known.
QRect desktopArea(const QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableVirtualGeometry() : QRect();
    return area.isValid() ? area : QRect(0, 0, 640, 480);
}

// A window's place on the desktop: no larger than it and moved inside it.
// The keys of a settings file may hold any integer, so the sums are taken
// in 64 bits before a QRect (whose right edge is left + width - 1) is made.
QRect onDesktop(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &area)
{
    // The size is bounded first because the position's upper limit depends on it: with w at most
    // the area's width, that limit cannot fall below the lower one, which std::clamp requires. On
    // an area 1920 wide from 0, left 1800 and width 640 give x = 1280. A negative width becomes 0.
    const qint64 w = std::clamp<qint64>(width, 0, area.width());
    const qint64 h = std::clamp<qint64>(height, 0, area.height());
    const qint64 x = std::clamp<qint64>(left, area.left(), area.left() + area.width() - w);
    const qint64 y = std::clamp<qint64>(top, area.top(), area.top() + area.height() - h);
    return QRect(int(x), int(y), int(w), int(h));
}

TWindowState formWindowState(const QWidget *form)
{
    // Qt may set both flags at once; a window that is maximized and minimized is reported as
    // maximized.
    const Qt::WindowStates states = form->windowState();
    return states.testFlag(Qt::WindowMaximized)   ? TWindowState::wsMaximized
           : states.testFlag(Qt::WindowMinimized) ? TWindowState::wsMinimized
                                                  : TWindowState::wsNormal;
}

}  // namespace

TPosition FormPosition(const QWidget *Form)
{
    const QVariant mode = Form->property(positionProperty);
    return mode.isValid() ? TPosition(mode.toInt()) : TPosition::poDesigned;
}

void SetFormPosition(QWidget *Form, TPosition Mode)
{
    Form->setProperty(positionProperty, int(Mode));
}

void PlaceForm(QWidget *Form, const QRect &Geometry)
{
    const TPosition mode = FormPosition(Form);
    switch (mode) {
    case TPosition::poDefault:
        return;
    case TPosition::poDefaultPosOnly:
        Form->resize(Geometry.size());
        return;
    case TPosition::poDefaultSizeOnly:
        Form->move(Geometry.topLeft());
        return;
    case TPosition::poDesigned:
        Form->move(Geometry.topLeft());
        Form->resize(Geometry.size());
        return;
    // The remaining modes centre the window. The requested size is used for the sum, and only the
    // size and the mode of Geometry's window matter here, not its stored position.
    default:
        Form->resize(Geometry.size());
        Form->move(centredIn(centreArea(Form, mode), Geometry.size()).topLeft());
    }
}

void ReadFormSettings(const IniFile &Settings, const QString &Section, QWidget *Form, bool HeldKeysOnly)
{
    // With HeldKeysOnly the window's own values are the defaults.
    const auto text = [&](const char *key, const QString &own, const char *def) {
        return Settings.ReadString(Section, QLatin1String(key), HeldKeysOnly ? own : QLatin1String(def));
    };
    // A stored number that cannot be read is treated like a missing key and gives the same
    // default.
    const auto number = [&](const char *key, int own, int def) {
        return Settings.ReadInteger(Section, QLatin1String(key), HeldKeysOnly ? own : def);
    };
    Form->setWindowTitle(text("Caption", Form->windowTitle(), "RIL"));
    // The bound also covers the window's own values and the defaults, so a small desktop can
    // shrink the window even when the section is empty.
    const QRect geometry = onDesktop(number("Left", Form->pos().x(), 100), number("Top", Form->pos().y(), 100),
                                     number("Width", Form->width(), 640), number("Height", Form->height(), 480),
                                     desktopArea(Form));
    TWindowState state = TWindowState::wsNormal;
    if (ReadWindowStateWord(text("WindowState", WindowStateWord(formWindowState(Form)), "wsNormal"), state)) {
        // Indexed by TWindowState, so the order has to match the values of that enum.
        const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                           Qt::WindowMaximized};
        Form->setWindowState(states[int(state)]);
    }
    TPosition mode = TPosition::poDesigned;
    // The mode has to be stored before PlaceForm runs, since PlaceForm reads it from the window.
    // An unknown word leaves the earlier mode in force for the placing too.
    if (ReadPositionWord(text("Position", PositionWord(FormPosition(Form)), "poDesktopCenter"), mode))
        SetFormPosition(Form, mode);
    PlaceForm(Form, geometry);
}

QList<std::pair<QString, QString>> FormSettingsKeys(const QWidget *Form)
{
    // A window moved off the desktop is written back on it.
    const QRect placed =
        onDesktop(Form->pos().x(), Form->pos().y(), Form->width(), Form->height(), desktopArea(Form));
    return {{QStringLiteral("Caption"), Form->windowTitle()},
            {QStringLiteral("Left"), QString::number(placed.x())},
            {QStringLiteral("Top"), QString::number(placed.y())},
            {QStringLiteral("Width"), QString::number(placed.width())},
            {QStringLiteral("Height"), QString::number(placed.height())},
            {QStringLiteral("WindowState"), WindowStateWord(formWindowState(Form))},
            {QStringLiteral("Position"), PositionWord(FormPosition(Form))}};
}

void WriteFormSettings(IniFile &Settings, const QString &Section, const QWidget *Form)
{
    // This changes Settings in memory; the file is written by IniFile::Save().
    for (const auto &[key, value] : FormSettingsKeys(Form))
        Settings.WriteString(Section, key, value);
}
