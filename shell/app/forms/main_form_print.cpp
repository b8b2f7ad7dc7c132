// File > Print: the engine's PostScript writer draws the chosen graphic into
// the chosen file.
#include "forms/main_form.h"

#include "descriptions/form_readers.h"
#include "forms/print_form.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"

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
    PrintForm->ComboBoxGraphic->clear();
    PrintForm->ComboBoxGraphic->addItems(SplitReply(ListGraphicStructures()));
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
    WritePostScript(PrintForm->ComboBoxGraphic->currentText(), file, PrintForm->ComboBoxType->currentText(),
                    integerOr(PrintForm->EditX, 0), integerOr(PrintForm->EditY, 0),
                    integerOr(PrintForm->EditWidth, 500), integerOr(PrintForm->EditHeight, 500),
                    integerOr(PrintForm->EditFont, 14));
}
