/*
 * Lets the user turn and shift the view of one graphic from a small tool window that stays on top.
 * The two angles live in FXY and FYZ, with their edits as a display, while the three offsets live
 * only as text in their edits. Presets, keys and dragging on the small axis cross change these
 * values; ApplyViewpoint sends them to the engine and Draw has the graphic drawn again. With Auto
 * checked many changes do both at once, otherwise they wait for the Apply button. SetGraphicPath
 * has to come first, as it names the graphic and loads its present viewpoint.
 */
#include "camera/ril_camera_form.h"

#include "core/engine_api.h"
#include "protocol/graphic_state.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace {

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The engine's own conversion is used, so a typed number means here what it means to the engine.
// The Latin-1 copy lives until the call is over, which is as long as the pointer is needed.
float engineFloat(const QString &text)
{
    return Engine().StringToSingle(text.toLatin1().constData());
}

QString singleText(float value)
{
    return QString::fromLatin1(Engine().SingleToString(value));
}

QString degreeText(float value)
{
    return QString::fromLatin1(Engine().DegreeToString(value));
}

QLineEdit *makeEdit(QWidget *parent, const char *hint, int y)
{
    auto *edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setGeometry(136, y, 81, 21);
    edit->setToolTip(QString::fromLatin1(hint));
    return edit;
}

QLabel *makeLabel(QWidget *parent, const char *caption, int y)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->move(120, y);
    label->adjustSize();
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *caption, int x)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setGeometry(x, 140, 41, 25);
    // Tab passes over these buttons and goes on through the edits; the constructor gives Apply
    // StrongFocus again so that Tab can reach it.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

struct Point3 {
    float x, y, z;
};

}  // namespace

// A QPointer turns null by itself when the form is destroyed, which is what the test in
// ShowCameraWindow relies on.
QPointer<TRILCameraForm> CameraForm;

void ShowCameraWindow(const QString &Path)
{
    if (!CameraForm)
        return;
    CameraForm->show();
    CameraForm->setWindowTitle(Path);
    CameraForm->SetGraphicPath(Path);
    MatchGraphicFontSize(CameraForm);
}

TRILCameraForm::TRILCameraForm(QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("RILCameraForm"));
    setWindowTitle(QStringLiteral("Graphic Camera"));
    resize(219, 168);

    PanelRotate = new QFrame(this);
    PanelRotate->setGeometry(0, 0, 113, 129);
    LabelXY = makeLabel(this, "XY", 4);
    LabelYZ = makeLabel(this, "YZ", 28);
    LabelDZ = makeLabel(this, "dz", 52);
    LabelDX = makeLabel(this, "dx", 76);
    LabelDY = makeLabel(this, "dy", 100);
    EditXY = makeEdit(this, "XY-angle", 0);
    EditYZ = makeEdit(this, "YZ-angle", 24);
    EditDZ = makeEdit(this, "Delta Z", 48);
    EditDX = makeEdit(this, "Delta X", 72);
    EditDY = makeEdit(this, "Delta Y", 96);
    for (QLineEdit *edit : {EditXY, EditYZ, EditDZ, EditDX, EditDY})
        edit->installEventFilter(this);
    CheckBoxAuto = new QCheckBox(QStringLiteral("Auto"), this);
    CheckBoxAuto->setGeometry(120, 120, 65, 17);

    ButtonPreset1 = makeButton(this, "0/0", 0);
    ButtonPreset2 = makeButton(this, "90/-90", 44);
    ButtonPreset3 = makeButton(this, "45/-45", 88);
    ButtonReset = makeButton(this, "reset", 132);
    ButtonApply = makeButton(this, "Apply", 176);
    ButtonApply->setFocusPolicy(Qt::StrongFocus);
    ButtonApply->setToolTip(QStringLiteral("Apply changes"));
    connect(ButtonPreset1, &QPushButton::clicked, this, &TRILCameraForm::ButtonPreset1Click);
    connect(ButtonPreset2, &QPushButton::clicked, this, &TRILCameraForm::ButtonPreset2Click);
    connect(ButtonPreset3, &QPushButton::clicked, this, &TRILCameraForm::ButtonPreset3Click);
    connect(ButtonReset, &QPushButton::clicked, this, &TRILCameraForm::ButtonResetClick);
    connect(ButtonApply, &QPushButton::clicked, this, &TRILCameraForm::ButtonApplyClick);

    // Makes Rotator, which SetAngles and the mouse handlers use without a null test, so it has to
    // run before the constructor ends.
    FormCreate();
    EditXY->setFocus();
}

void TRILCameraForm::FormCreate()
{
    Rotator = new QWidget(PanelRotate);
    Rotator->setGeometry(0, 0, 100, 100);
    Rotator->setProperty("Tag", 10000);
    Rotator->installEventFilter(this);
}

void TRILCameraForm::Draw()
{
    DrawGraphic(FGraphicPath);
}

void TRILCameraForm::ApplyAndDrawWhenAuto()
{
    if (!CheckBoxAuto->isChecked())
        return;
    ApplyViewpoint();
    Draw();
}

void TRILCameraForm::SetGraphicPath(const QString &Path)
{
    FGraphicPath = Path;
    setWindowTitle(QStringLiteral("Graph viewp: %1").arg(Path));
    LoadViewpoint();
}

// A graphic whose viewpoint cannot be read shows the defaults of Viewpoint. The angles are
// normalized here because ShowViewpoint stores them as they come; nothing is sent to the engine.
void TRILCameraForm::LoadViewpoint()
{
    const Viewpoint view = ReadViewpoint(FGraphicPath).value_or(Viewpoint());
    ShowViewpoint(NormalizeAngle(view.XY), NormalizeAngle(view.YZ), view.DX, view.DY, view.DZ);
}

void TRILCameraForm::ShowViewpoint(float XY, float YZ, float DX, float DY, float DZ)
{
    FXY = XY;
    FYZ = YZ;
    ShowAngles();
    EditDX->setText(singleText(DX));
    EditDY->setText(singleText(DY));
    EditDZ->setText(singleText(DZ));
}

void TRILCameraForm::ShowAngles()
{
    EditXY->setText(degreeText(FXY));
    EditYZ->setText(degreeText(FYZ));
}

// Brings an angle into 0 to 360, both ends included: -90 gives 270 and 450 gives 90. A full turn
// keeps its sign's end of the range, so 360 and 720 give 360 while 0 and -360 give 0. Infinite and
// NaN values give 0, since fmod could make nothing of them.
float TRILCameraForm::NormalizeAngle(float Angle)
{
    if (!std::isfinite(Angle))
        return 0;
    float wrapped = std::fmod(Angle, 360.0f);
    if (wrapped < 0)
        wrapped += 360;
    if (wrapped == 0)
        return Angle > 0 ? 360 : 0;
    return wrapped;
}

// A dz nearer to zero than 0.001 is replaced by 100.0, in the edit as well, so the user sees what
// was sent; -5 would pass. The angles come from FXY and FYZ, so one that is typed but not yet
// entered with Return is not part of it.
void TRILCameraForm::ApplyViewpoint()
{
    if (std::fabs(engineFloat(EditDZ->text())) < 0.001f)
        EditDZ->setText(QStringLiteral("100.0"));
    SetViewpoint(FGraphicPath, FXY, FYZ, EditDX->text(), EditDY->text(), EditDZ->text());
}

void TRILCameraForm::SetAngles(float XY, float YZ)
{
    FXY = NormalizeAngle(XY);
    FYZ = NormalizeAngle(YZ);
    ShowAngles();
    Rotator->update();
    ApplyAndDrawWhenAuto();
}

void TRILCameraForm::ButtonPreset1Click()
{
    SetAngles(0, 0);
}

void TRILCameraForm::ButtonPreset2Click()
{
    // The -90 is stored and shown as 270, since SetAngles normalizes it.
    SetAngles(90, -90);
}

void TRILCameraForm::ButtonPreset3Click()
{
    SetAngles(45, -45);
}

void TRILCameraForm::ButtonResetClick()
{
    // The offsets are written before SetAngles, which with Auto checked sends them along with the
    // angles.
    EditDX->setText(QStringLiteral("0.0"));
    EditDY->setText(QStringLiteral("0.0"));
    EditDZ->setText(QStringLiteral("100.0"));
    SetAngles(0, 0);
}

void TRILCameraForm::ButtonApplyClick()
{
    ApplyViewpoint();
    Draw();
}

// Up and Down step the angle by a degree; Return takes the typed angle.
void TRILCameraForm::EnterAngle(float &Angle, QLineEdit *Edit, int Key)
{
    if (Key == Qt::Key_Up || Key == Qt::Key_Down) {
        // Angle refers to FXY or FYZ itself, so the step takes effect there. It wraps at the ends:
        // Up from 360 gives 1, Down from 0 gives 359.
        Angle = NormalizeAngle(Angle + (Key == Qt::Key_Up ? 1 : -1));
        Edit->setText(degreeText(Angle));
        return;
    }
    Angle = NormalizeAngle(Engine().StringToDegree(Edit->text().toLatin1().constData()));
    Edit->setText(degreeText(Angle));
    Rotator->update();
}

// Up and Down change only the form, without applying or drawing. Return draws in any case but
// applies the viewpoint only with Auto, whereas in the YZ edit both depend on Auto.
void TRILCameraForm::EditXYKeyDown(int Key)
{
    if (Key != Qt::Key_Up && Key != Qt::Key_Down && !isReturn(Key))
        return;
    EnterAngle(FXY, EditXY, Key);
    if (!isReturn(Key))
        return;
    if (CheckBoxAuto->isChecked())
        ApplyViewpoint();
    Draw();
}

void TRILCameraForm::EditYZKeyDown(int Key)
{
    if (Key != Qt::Key_Up && Key != Qt::Key_Down && !isReturn(Key))
        return;
    EnterAngle(FYZ, EditYZ, Key);
    if (isReturn(Key))
        ApplyAndDrawWhenAuto();
}

// Return applies, the arrows step by 1, and other keys leave the text untouched. StopAtZero is
// tested on the value before the step: Down takes 1 to 0, and at 0 the same value is written back.
void TRILCameraForm::StepOffset(QLineEdit *Edit, int Key, bool StopAtZero)
{
    if (isReturn(Key)) {
        ApplyAndDrawWhenAuto();
        return;
    }
    float value = engineFloat(Edit->text());
    if (Key == Qt::Key_Up)
        value += 1;
    else if (Key == Qt::Key_Down && (!StopAtZero || value > 0))
        value -= 1;
    else if (Key != Qt::Key_Down)
        return;
    Edit->setText(singleText(value));
}

void TRILCameraForm::EditDZKeyDown(int Key)
{
    StepOffset(EditDZ, Key, true);
}

void TRILCameraForm::EditDXKeyDown(int Key)
{
    StepOffset(EditDX, Key, false);
}

void TRILCameraForm::EditDYKeyDown(int Key)
{
    StepOffset(EditDY, Key, false);
}

void TRILCameraForm::RotatorMouseDown(QPoint Position)
{
    FDragging = true;
    FLastX = Position.x();
    FLastY = Position.y();
}

// A pixel turns by 0.8 degrees, so 50 pixels make 40. The last position moves along, which makes
// each step count from the one before. FXY is worked out first because its direction depends on
// FYZ before this step: at FYZ 270, 10 pixels to the right take FXY from 100 to 92.
void TRILCameraForm::DragStep(QPoint Position)
{
    const float dx = Engine().IntegerToSingle(Position.x() - FLastX) * 8 / 10;
    const float dy = Engine().IntegerToSingle(Position.y() - FLastY) * 8 / 10;
    // Seen from below the picture's horizontal motion turns the other way.
    FXY = NormalizeAngle(FYZ < 0 || FYZ > 180 ? FXY - dx : FXY + dx);
    FYZ = NormalizeAngle(FYZ + dy);
    FLastX = Position.x();
    FLastY = Position.y();
    ShowAngles();
    Rotator->update();
}

void TRILCameraForm::RotatorMouseMove(QPoint Position)
{
    if (!FDragging)
        return;
    ApplyAndDrawWhenAuto();
    DragStep(Position);
}

// The way since the last move is added before the drag ends. The right button then sets both
// angles to 0, after that step so that it cannot shift them again; this changes the form only, not
// the engine's viewpoint.
void TRILCameraForm::RotatorMouseUp(Qt::MouseButton Button, QPoint Position)
{
    if (FDragging) {
        DragStep(Position);
        FDragging = false;
    }
    if (Button == Qt::RightButton) {
        FXY = 0;
        FYZ = 0;
        ShowAngles();
        Rotator->update();
    }
}

// Turns each axis by FXY about Z, then tilts it by FYZ, and keeps x and y as the picture. The y
// axis points up, so it is subtracted from the centre at 50. At 90 and 270 the X axis falls on the
// centre, Y ends at (80, 50) and Z at (50, 20), straight up. The points at 35 carry the letters,
// just past the ends at 30.
void TRILCameraForm::PaintRotator(QPainter &Canvas) const
{
    const Point3 points[6] = {{30, 0, 0}, {0, 30, 0}, {0, 0, 30}, {35, 0, 0}, {0, 35, 0}, {0, 0, 35}};
    const float a = FXY * 2 * std::numbers::pi_v<float> / 360;
    const float b = FYZ * 2 * std::numbers::pi_v<float> / 360;
    QPoint turned[6];
    for (int i = 0; i < 6; i++) {
        const Point3 &p = points[i];
        const float x = std::cos(a) * p.x + std::sin(a) * p.y;
        const float t = std::cos(a) * p.y - std::sin(a) * p.x;
        const float y = std::cos(b) * t - std::sin(b) * p.z;
        turned[i] = QPoint(Engine().SingleToInteger(x), Engine().SingleToInteger(y));
    }
    const QPoint centre(50, 50);
    Canvas.setPen(QPen(Qt::black, 2));
    const int ascent = Canvas.fontMetrics().ascent();
    const char *const letters[3] = {"X", "Y", "Z"};
    // A letter's top left corner sits at its label point.
    for (int i = 0; i < 3; i++)
        Canvas.drawText(50 + turned[3 + i].x(), 50 - turned[3 + i].y() + ascent,
                        QString::fromLatin1(letters[i]));
    // The negative halves are the same points mirrored through the centre. They are drawn first,
    // so the solid halves lie over them where they meet.
    Canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int i = 0; i < 3; i++)
        Canvas.drawLine(centre, QPoint(50 - turned[i].x(), 50 + turned[i].y()));
    Canvas.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 3; i++)
        Canvas.drawLine(centre, QPoint(50 + turned[i].x(), 50 - turned[i].y()));
}

// Rotator is a plain widget, so its painting and mouse handling happen here, and true keeps those
// events from it. Keys in the edits are handled first and then passed on to the base class, so the
// edit still receives them and ordinary typing works.
bool TRILCameraForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Rotator) {
        switch (Event->type()) {
        case QEvent::Paint: {
            // Painting on Rotator from outside is allowed only because its own paint event is
            // being delivered.
            QPainter canvas(Rotator);
            PaintRotator(canvas);
            return true;
        }
        case QEvent::MouseButtonPress:
            RotatorMouseDown(static_cast<QMouseEvent *>(Event)->position().toPoint());
            return true;
        case QEvent::MouseMove:
            RotatorMouseMove(static_cast<QMouseEvent *>(Event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(Event);
            RotatorMouseUp(mouse->button(), mouse->position().toPoint());
            return true;
        }
        default:
            return QWidget::eventFilter(Watched, Event);
        }
    }
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (Watched == EditXY)
            EditXYKeyDown(key);
        else if (Watched == EditYZ)
            EditYZKeyDown(key);
        else if (Watched == EditDZ)
            EditDZKeyDown(key);
        else if (Watched == EditDX)
            EditDXKeyDown(key);
        else if (Watched == EditDY)
            EditDYKeyDown(key);
    }
    return QWidget::eventFilter(Watched, Event);
}
