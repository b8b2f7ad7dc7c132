// A bevel: a box, an etched frame or one edge line, sunk or raised; a
// spacer draws nothing.
#pragma once

#include "descriptions/form_enums.h"

#include <QWidget>

class TScriptBevel : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;

protected:
    void paintEvent(QPaintEvent *Event) override;
};
