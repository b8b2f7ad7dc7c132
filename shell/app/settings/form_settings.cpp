#include "settings/form_settings.h"

#include "descriptions/form_readers.h"
#include "settings/ini_file.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {

const char positionProperty[] = "Position";

QRect centredIn(const QRect &area, const QSize &size)
{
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
        if (owner && owner->isVisible())
            return owner->frameGeometry();
        return screen ? screen->availableGeometry() : QRect();
    case TPosition::poDesktopCenter:
        return screen ? screen->availableVirtualGeometry() : QRect();
    default:
        return screen ? screen->availableGeometry() : QRect();
    }
}

TWindowState formWindowState(const QWidget *form)
{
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
    const auto number = [&](const char *key, int own, int def) {
        return Settings.ReadInteger(Section, QLatin1String(key), HeldKeysOnly ? own : def);
    };
    Form->setWindowTitle(text("Caption", Form->windowTitle(), "RIL"));
    const QRect geometry(number("Left", Form->pos().x(), 100), number("Top", Form->pos().y(), 100),
                         number("Width", Form->width(), 640), number("Height", Form->height(), 480));
    TWindowState state = TWindowState::wsNormal;
    if (ReadWindowStateWord(text("WindowState", WindowStateWord(formWindowState(Form)), "wsNormal"), state)) {
        const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                           Qt::WindowMaximized};
        Form->setWindowState(states[int(state)]);
    }
    TPosition mode = TPosition::poDesigned;
    if (ReadPositionWord(text("Position", PositionWord(FormPosition(Form)), "poDesktopCenter"), mode))
        SetFormPosition(Form, mode);
    PlaceForm(Form, geometry);
}

void WriteFormSettings(IniFile &Settings, const QString &Section, const QWidget *Form)
{
    Settings.WriteString(Section, QStringLiteral("Caption"), Form->windowTitle());
    Settings.WriteInteger(Section, QStringLiteral("Left"), Form->pos().x());
    Settings.WriteInteger(Section, QStringLiteral("Top"), Form->pos().y());
    Settings.WriteInteger(Section, QStringLiteral("Width"), Form->size().width());
    Settings.WriteInteger(Section, QStringLiteral("Height"), Form->size().height());
    Settings.WriteString(Section, QStringLiteral("WindowState"), WindowStateWord(formWindowState(Form)));
    Settings.WriteString(Section, QStringLiteral("Position"), PositionWord(FormPosition(Form)));
}
