// The data-view window: one grid view of engine data frames. Made hidden; the
// shell's own code never shows it.
#pragma once

#include <QWidget>

class TRILGridView;

class TFormDataView : public QWidget {
    Q_OBJECT

public:
    explicit TFormDataView(QWidget *Owner = nullptr);

    TRILGridView *RILGridView;
};

extern TFormDataView *FormDataView;
