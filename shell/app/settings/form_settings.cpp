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

void ReadFormSettings(const IniFile &Settings, const QString &Section, QWidget *Form)
{
    Form->setWindowTitle(Settings.ReadString(Section, QStringLiteral("Caption"), QStringLiteral("RIL")));
    const QRect geometry(Settings.ReadInteger(Section, QStringLiteral("Left"), 100),
                         Settings.ReadInteger(Section, QStringLiteral("Top"), 100),
                         Settings.ReadInteger(Section, QStringLiteral("Width"), 640),
                         Settings.ReadInteger(Section, QStringLiteral("Height"), 480));
    TWindowState state = TWindowState::wsNormal;
    if (ReadWindowStateWord(Settings.ReadString(Section, QStringLiteral("WindowState"),
                                                QStringLiteral("wsNormal")),
                            state)) {
        const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                           Qt::WindowMaximized};
        Form->setWindowState(states[int(state)]);
    }
    TPosition mode = TPosition::poDesigned;
    if (ReadPositionWord(Settings.ReadString(Section, QStringLiteral("Position"),
                                             QStringLiteral("poDesktopCenter")),
                         mode))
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
    const Qt::WindowStates states = Form->windowState();
    const TWindowState state = states.testFlag(Qt::WindowMaximized)   ? TWindowState::wsMaximized
                               : states.testFlag(Qt::WindowMinimized) ? TWindowState::wsMinimized
                                                                      : TWindowState::wsNormal;
    Settings.WriteString(Section, QStringLiteral("WindowState"), WindowStateWord(state));
    Settings.WriteString(Section, QStringLiteral("Position"), PositionWord(FormPosition(Form)));
}
