// The graphic camera window: the view angles XY and YZ and the offsets dx,
// dy, dz of one engine graphic, shown in five edits and in a small picture
// of the three axes that turns when dragged. The engine projects the
// picture: the window only reads the viewpoint, sends it and has the
// graphic drawn (protocol/graphic_state.h), every line captured. One per
// process, made when the host registers its callbacks.
#pragma once

#include "core/engine_binding.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

class TRILCameraForm : public QWidget {
    Q_OBJECT

public:
    explicit TRILCameraForm(QWidget *Parent = nullptr);

    void SetGraphicPath(const QString &Path);
    void LoadViewpoint();
    void ShowViewpoint(float XY, float YZ, float DX, float DY, float DZ);
    void ApplyViewpoint();
    void PaintRotator(QPainter &Canvas) const;
    // Into 0..360: 360 and its positive multiples give 360, anything that is
    // not a finite number 0.
    static float NormalizeAngle(float Angle);

    void ButtonPreset1Click();
    void ButtonPreset2Click();
    void ButtonPreset3Click();
    void ButtonResetClick();
    void ButtonApplyClick();
    void EditXYKeyDown(int Key);
    void EditYZKeyDown(int Key);
    void EditDZKeyDown(int Key);
    void EditDXKeyDown(int Key);
    void EditDYKeyDown(int Key);
    void RotatorMouseDown(QPoint Position);
    void RotatorMouseMove(QPoint Position);
    void RotatorMouseUp(Qt::MouseButton Button, QPoint Position);

    float XYAngle() const { return FXY; }
    float YZAngle() const { return FYZ; }

    QFrame *PanelRotate;
    QLabel *LabelXY, *LabelYZ, *LabelDZ, *LabelDX, *LabelDY;
    QLineEdit *EditXY, *EditYZ, *EditDZ, *EditDX, *EditDY;
    QCheckBox *CheckBoxAuto;
    QPushButton *ButtonPreset1, *ButtonPreset2, *ButtonPreset3, *ButtonReset, *ButtonApply;
    QWidget *Rotator;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FormCreate();
    void Draw();
    void ApplyAndDrawWhenAuto();
    void SetAngles(float XY, float YZ);
    void ShowAngles();
    void EnterAngle(float &Angle, QLineEdit *Edit, int Key);
    void StepOffset(QLineEdit *Edit, int Key, bool StopAtZero);
    void DragStep(QPoint Position);

    QString FGraphicPath;
    float FXY = 0;
    float FYZ = 0;
    bool FDragging = false;
    int FLastX = 0;
    int FLastY = 0;
};

// The one camera window, made when the host registers its callbacks; none
// before that or after the engine's end.
extern QPointer<TRILCameraForm> CameraForm;

// Shows the camera window on the graphic at Path, in the graphics font size
// (the tool bar's and the side bar's rotate buttons); nothing before the
// window exists.
void ShowCameraWindow(const QString &Path);
