// A panel: a container with a caption drawn in its middle and up to two
// bevels round its edge, the outer one first. Its children are placed inside
// the bevels.
#pragma once

#include "descriptions/form_enums.h"

#include <QFrame>

class TScriptPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    using QFrame::QFrame;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Caption);
    // Horizontal placement of the caption; it is always centred vertically.
    void SetAlignment(Qt::Alignment Alignment);
    void SetBevels(TBevelCut Inner, TBevelCut Outer, int Width);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignHCenter;
    TBevelCut FInner = TBevelCut::bvNone;
    TBevelCut FOuter = TBevelCut::bvNone;
    int FBevelWidth = 1;
};
