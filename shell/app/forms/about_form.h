// The about window: the program's name, version and makers.
#pragma once

#include <QDialog>

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *Owner = nullptr);
};

extern TAboutForm *AboutForm;
