// The installer's message box: the style's icon beside the text, a row of
// buttons below. Unlike QMessageBox, whose text wraps only between words,
// it wraps inside a word that is wider than the box (a long file name), so
// the whole text is on the box.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QStyle>

class QAbstractButton;
class QTextEdit;

class MessageBox : public QDialog
{
    Q_OBJECT

public:
    // exec() answers the button clicked (QDialogButtonBox::Ok, Cancel), or
    // QDialog::Rejected for Escape and the window's close button. OK is the
    // default button.
    MessageBox(QStyle::StandardPixmap icon, const QString &caption, const QString &text,
               QDialogButtonBox::StandardButtons buttons, QWidget *parent = nullptr);

    QString text() const;
    QAbstractButton *button(QDialogButtonBox::StandardButton which) const;

private:
    void fitText();

    QTextEdit *m_text;
    QDialogButtonBox *m_buttons;
};
