// The graphic view's tool bar: the layer shown, buttons that switch kinds of
// items of one engine graphic on and off, menus of its enabled kinds and of
// the click-event flags, and the doors to the status window, the camera
// window and the export. Its buttons picture the engine's state, read back
// by LoadGraphicState; a click sends its command and has the graphic drawn
// again.
#pragma once

#include "core/ril_control.h"

#include <array>
#include <functional>

class QAction;
class QIcon;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

class TRILToolBarControl : public TRILControl {
    Q_OBJECT

public:
    // The speed buttons, left to right.
    enum SpeedButton { ROTATE, AXIS, FG, BG, TOPO, BARS, VERT, DATA, MULTI, LINKS, RLAB, FLAB, TRAJ, CONT };
    static constexpr int SpeedButtonCount = CONT + 1;

    explicit TRILToolBarControl(QWidget *Owner = nullptr);

    // Sets the buttons and the layer from the engine's state of GraphicPath
    // (Name is not used).
    void LoadGraphicState(const QString &Name);

    void LayerChange(int Layer);
    void ShowButtonClick();
    void ShowMenuClick(QAction *Item);
    void StatusButtonClick();
    void RotateMouseDown();
    void ExportMouseDown();

    QString GraphicPath;
    std::function<void(const QString &FileName)> OnExportMetafile;
    // The lowest layer shown while MULTI is down; -1 none.
    int MinimumLayer = 0;

    QLabel *LayerLabel;
    QSpinBox *LayerEdit;
    QPushButton *StatusButton;
    QPushButton *MEButton;
    QPushButton *ShowButton;
    std::array<QToolButton *, SpeedButtonCount> SpeedButtons;
    // Exports the graphic as an SVG drawing.
    QPushButton *EMFButton;

    // The "M.E." menu: "System", "User system", "Window specific", all
    // checked at first.
    QMenu *MEMenu;
    QAction *MESystemItem;
    QAction *MEUserSystemItem;
    QAction *MEWindowSpecificItem;
    // The kinds of items; each action's data is its engine word.
    QMenu *ShowMenu;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    void FitControls();
    void MakeSpeedButtons();
    void MakeShowMenu();
    void SpeedButtonDown(int Button);
    void Redraw();
    void CheckShowItems(const QStringList &Enabled);
    void PopUnder(QMenu *Menu, QWidget *Button);
    bool IsDown(int Button) const;
    void SetDown(int Button, bool Down);
};

// A glyph of the program's resources; when it cannot be loaded, a box says
// so and the application is asked to end.
QIcon LoadToolBarGlyph(const QString &Name);

// Shows the camera window on the graphic at Path, in the graphics font size
// (the tool bar's and the side bar's rotate buttons); nothing before the
// window exists.
void ShowCameraWindow(const QString &Path);
