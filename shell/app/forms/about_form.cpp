/*
 * Builds the small About dialog: three labels, a sunken line and an OK button that closes it, in
 * one column.
 */
#include "forms/about_form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor does not set this pointer; the code that makes the window has to.
TAboutForm *AboutForm = nullptr;

namespace {

QFrame *bevel()
{
    auto *line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

TAboutForm::TAboutForm(QWidget *Owner) : QDialog(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    auto *name = new QLabel(QStringLiteral("<b>RILSHELL</b>"));
    auto *version = new QLabel(QStringLiteral("Version 1.0"));
    auto *credits = new QLabel(QStringLiteral(
        "The desktop shell of RIL, an environment for analysing numeric, image and text data\n"
        "with neural and statistical methods, by the RIL developers."));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(bevel());
    layout->addWidget(credits);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The dialog keeps its layout's size hint, so longer texts enlarge it and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
