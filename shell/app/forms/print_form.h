// The print window: a graphic of the engine's current directory, a file and
// the page area; the engine writes the PostScript file.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TPrintForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintForm(QWidget *Owner = nullptr);

    QComboBox *ComboBoxGraphic;
    QRadioButton *RadioPrinter;
    QRadioButton *RadioFile;
    QLineEdit *EditCommand;
    QLineEdit *EditFile;
    QPushButton *BrowseButton;
    QComboBox *ComboBoxType;
    QLineEdit *EditX;
    QLineEdit *EditY;
    QLineEdit *EditWidth;
    QLineEdit *EditHeight;
    QLineEdit *EditFont;
    QPushButton *PrintButton;
    QPushButton *CancelButton;

protected:
    void showEvent(QShowEvent *Event) override;
};

extern TPrintForm *PrintForm;
