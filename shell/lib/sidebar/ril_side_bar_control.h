// The graphic view's side bar of analysis tools. For now it holds the
// graphic's path; its tools come later.
#pragma once

#include "core/ril_control.h"

class TRILSideBarControl : public TRILControl {
    Q_OBJECT

public:
    explicit TRILSideBarControl(QWidget *Owner = nullptr);

    // Reads the node axes of GraphicPath into the axis tool.
    void LoadNodeAxes();

    QString GraphicPath;
};
