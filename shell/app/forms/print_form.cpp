#include "forms/print_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPrintForm *PrintForm = nullptr;

namespace {

QLineEdit *edit(const char *name, const char *text)
{
    auto *field = new QLineEdit(QLatin1String(text));
    field->setObjectName(QLatin1String(name));
    return field;
}

}  // namespace

TPrintForm::TPrintForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Print"));
    ComboBoxGraphic = new QComboBox();
    ComboBoxGraphic->setObjectName(QStringLiteral("ComboBoxGraphic"));
    RadioPrinter = new QRadioButton(QStringLiteral("Printer"));
    RadioPrinter->setObjectName(QStringLiteral("RadioPrinter"));
    RadioPrinter->setEnabled(false);
    RadioFile = new QRadioButton(QStringLiteral("File"));
    RadioFile->setObjectName(QStringLiteral("RadioFile"));
    RadioFile->setChecked(true);
    EditCommand = edit("EditCommand", "lpr");
    EditFile = edit("EditFile", "temp.ps");
    BrowseButton = new QPushButton(QStringLiteral("Browse"));
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    BrowseButton->setAutoDefault(false);
    ComboBoxType = new QComboBox();
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    ComboBoxType->addItems({QStringLiteral("net"), QStringLiteral("vec")});
    EditX = edit("EditX", "0");
    EditY = edit("EditY", "0");
    EditWidth = edit("EditWidth", "500");
    EditHeight = edit("EditHeight", "500");
    EditFont = edit("EditFont", "14");
    PrintButton = new QPushButton(QStringLiteral("Print"));
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(PrintButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *target = new QHBoxLayout();
    target->addWidget(RadioPrinter);
    target->addWidget(RadioFile);
    auto *file = new QHBoxLayout();
    file->addWidget(EditFile);
    file->addWidget(BrowseButton);
    auto *fields = new QFormLayout();
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(QStringLiteral("Graphic:"), ComboBoxGraphic);
    fields->addRow(QStringLiteral("Print To:"), target);
    fields->addRow(QStringLiteral("Command:"), EditCommand);
    fields->addRow(QStringLiteral("File:"), file);
    fields->addRow(QStringLiteral("Type:"), ComboBoxType);
    fields->addRow(QStringLiteral("X:"), EditX);
    fields->addRow(QStringLiteral("Y:"), EditY);
    fields->addRow(QStringLiteral("Width:"), EditWidth);
    fields->addRow(QStringLiteral("Height:"), EditHeight);
    fields->addRow(QStringLiteral("Font:"), EditFont);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(PrintButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setFixedSize(320, 297);
}

void TPrintForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    RadioFile->setFocus();
}
