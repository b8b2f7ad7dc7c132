// File > Print: the engine's PostScript writer draws the chosen graphic into
// the chosen file.
#include "forms/main_form.h"

#include "descriptions/form_readers.h"
#include "forms/print_form.h"
#include "host/ril_core.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

int integerOr(const QLineEdit *edit, int fallback)
{
    int32_t value = 0;
    return ReadDescInteger(edit->text(), value) ? value : fallback;
}

}  // namespace

void TMainForm::MenuPrintClick()
{
    RILCore->RunCommandCaptured(QStringLiteral("@ls -stn 500"), FCaptureLines);
    PrintForm->ComboBoxGraphic->clear();
    PrintForm->ComboBoxGraphic->addItems(FCaptureLines);
    if (Prompts().ShowModal(PrintForm) != QDialog::Accepted)
        return;
    // Checked before anything happens, so no file is deleted either.
    if (PrintForm->ComboBoxGraphic->currentIndex() < 0) {
        Prompts().MessageBox(QStringLiteral("Error"), QStringLiteral("No graphic is chosen to print."),
                             BoxIcon::Critical);
        return;
    }
    const QString file = PrintForm->EditFile->text();
    if (QFileInfo::exists(file))
        QFile::remove(file);
    const QString line = QStringLiteral("@wrps -n %1 -o %2 -t %3 -x0 %4 -y0 %5 -w %6 -h %7 -fh %8")
                             .arg(PrintForm->ComboBoxGraphic->currentText(), file,
                                  PrintForm->ComboBoxType->currentText())
                             .arg(integerOr(PrintForm->EditX, 0))
                             .arg(integerOr(PrintForm->EditY, 0))
                             .arg(integerOr(PrintForm->EditWidth, 500))
                             .arg(integerOr(PrintForm->EditHeight, 500))
                             .arg(integerOr(PrintForm->EditFont, 14));
    RILCore->RunCommand(line);
}
