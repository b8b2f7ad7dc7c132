// A splitter: dragged, it resizes the control aligned to the same side just
// before it, never below MinSize (with AutoSnap a drag below it snaps the
// control to nothing). With rsUpdate the control follows the mouse; the
// other styles show a line while dragging (rsNone nothing) and resize at the
// release.
#pragma once

#include "descriptions/form_enums.h"

#include <QPointer>
#include <QWidget>

class QRubberBand;

class TScriptSplitter : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Its own alignment decides the direction it drags in.
    void SetAlign(TAlign Align);

    bool AutoSnap = true;
    bool Beveled = false;
    int MinSize = 30;
    TResizeStyle ResizeStyle = TResizeStyle::rsPattern;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    bool Horizontal() const;
    // The neighbour's size for a drag of Delta pixels from the press.
    int DraggedSize(int Delta) const;
    void Resize(int Size);
    void ShowLine(int Size);

    TAlign FAlign = TAlign::alNone;
    QPointer<QWidget> FNeighbour;
    int FPressAt = 0;
    int FStartSize = 0;
    int FSize = 0;
    QRubberBand *FLine = nullptr;
};
