#include "camera/ril_camera_form.h"

TRILCameraForm::TRILCameraForm(QWidget *Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("RILCameraForm"));
    setWindowTitle(QStringLiteral("Graphic Camera"));
}

void TRILCameraForm::SetGraphicPath(const QString &Path)
{
    FGraphicPath = Path;
    setWindowTitle(QStringLiteral("Graph viewp: %1").arg(Path));
}
