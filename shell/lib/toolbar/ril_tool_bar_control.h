// The graphic view's tool bar. For now it holds what the view reads and
// writes: the graphic's path, the export handler and the three click-event
// flags of its "M.E." menu; its buttons come later.
#pragma once

#include "core/ril_control.h"

#include <functional>

class QAction;
class QMenu;

class TRILToolBarControl : public TRILControl {
    Q_OBJECT

public:
    explicit TRILToolBarControl(QWidget *Owner = nullptr);

    // Sets the buttons from the engine's state of GraphicPath.
    void LoadGraphicState(const QString &Name);

    QString GraphicPath;
    std::function<void(const QString &FileName)> OnExportMetafile;

    // The "M.E." menu: "System", "User system", "Window specific", all
    // checked at first.
    QMenu *MEMenu;
    QAction *MESystemItem;
    QAction *MEUserSystemItem;
    QAction *MEWindowSpecificItem;
};
