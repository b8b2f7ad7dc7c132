// A graphic window: a top-level window around one graphic view, freed when
// the user closes it.
#pragma once

#include <QWidget>

class TRILForm : public QWidget {
    Q_OBJECT

public:
    explicit TRILForm(QWidget *Parent = nullptr);

    // -1 for the windows the show callback opens: their view sizes the
    // window when the graphic asks for a paint size.
    int Tag = 0;
};
