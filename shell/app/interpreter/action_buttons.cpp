// The action kinds: bit buttons that show, hide or flip a window, copy or
// paste a /ui frame, or run the file dialog or help window listed after
// them under their name and "Dlg".
#include "interpreter/help_form.h"
#include "interpreter/kind_builders.h"
#include "interpreter/script_file_dialog.h"

#include <QFileInfo>
#include <QWidget>

namespace {

struct ActionKind {
    TComponentKind kind;
    const char *defaultKind;
    ComponentHandler handler;
};

const ActionKind actionKinds[] = {
    {TComponentKind::TSHOWFORMBUTTON, "bkOK", &ScriptHost::ShowFormButtonClick},
    {TComponentKind::THIDEFORMBUTTON, "bkOK", &ScriptHost::HideFormButtonClick},
    {TComponentKind::TFLIPFORMBUTTON, "bkOK", &ScriptHost::FlipFormButtonClick},
    {TComponentKind::TCOPYBUTTON, "bkRetry", &ScriptHost::CopyFrameToClipboard},
    {TComponentKind::TPASTEBUTTON, "bkRetry", &ScriptHost::PasteClipboardAsFrame},
    {TComponentKind::TOPENDIALOG, "bkRetry", &ScriptHost::OpenDialogButtonClick},
    {TComponentKind::TSAVEDIALOG, "bkRetry", &ScriptHost::SaveDialogButtonClick},
    {TComponentKind::THELPDIALOG, "bkHelp", &ScriptHost::HelpDialogButtonClick},
};

// Listed without a kind: the mirror passes it by, and it holds no control.
void appendSecond(const KindBuild &build, QObject *second)
{
    second->setObjectName(build.Name + QStringLiteral("Dlg"));
    build.Host.Components().Append(second, TComponentKind::None, 0, build.ParentIndex);
}

void buildFileDialog(const KindBuild &build)
{
    auto *dialog = new TScriptFileDialog(build.Kind == TComponentKind::TSAVEDIALOG, build.Parent);
    FileDialogSpec &spec = dialog->Dialog;
    spec.Title = dialog->Save ? QStringLiteral("Save As") : QStringLiteral("Open");
    spec.DefaultExt = DescText(build, "DEFAULTEXT");
    spec.Filter = DescText(build, "FILTER", "All Files (*.*)");
    spec.FilterIndex = DescInt(build, "FILTERINDEX", "1");
    spec.InitialDir = DescText(build, "INITIALDIR");
    if (spec.InitialDir.isEmpty())
        spec.InitialDir = build.Host.ProgramFolder();
    appendSecond(build, dialog);
}

// Hidden until its button is clicked.
void buildHelpWindow(const KindBuild &build)
{
    auto *help = new THelpForm(qobject_cast<QWidget *>(build.Parent));
    help->hide();
    const QString value = DescText(build, "FILENAME");
    if (!value.isEmpty()) {
        if (QFileInfo(build.Host.ProgramFolder() + value).isFile())
            help->SetFileName(build.Host.ProgramFolder() + value);
        else if (QFileInfo(value).isFile())
            help->SetFileName(value);
    }
    appendSecond(build, help);
}

}  // namespace

void BuildActionButton(KindBuild &Build)
{
    for (const ActionKind &action : actionKinds) {
        if (action.kind != Build.Kind)
            continue;
        BuildBitButton(Build, action.defaultKind, NeedsFormTarget(Build.Kind) ? Build.FormIndex : -1,
                       action.handler);
        if (Build.Kind == TComponentKind::TOPENDIALOG || Build.Kind == TComponentKind::TSAVEDIALOG)
            buildFileDialog(Build);
        else if (Build.Kind == TComponentKind::THELPDIALOG)
            buildHelpWindow(Build);
        return;
    }
}
