// Echoed and captured command runs and the routing of printed text.
#include "core/engine_binding.h"

#include "core/engine_api.h"
#include "core/ril_view.h"

#include <vector>

namespace {

// One buffer per captured run in progress, the innermost last: a run started
// from inside another one (a host callback during a captured run) collects
// its own lines and leaves the outer run's alone.
std::vector<QStringList> captureStack;
// The observers of the echoed runs in progress, the innermost last.
std::vector<const TextObserver *> observerStack;

// The reply printer takes a function without a result; the print callback
// has one.
void printReplyValue(const char *text)
{
    PrintLineCallback(text);
}

int executeAndPrintReply(const QString &Line)
{
    const QByteArray line = Line.toUtf8();
    ret_buffer *reply = nullptr;
    const int rc = Engine().RIL_execute_command(&EngineRoot, line.constData(), &reply, nullptr, 0, 1);
    Engine().RIL_print_ret_buffer(&reply, printReplyValue);
    return rc;
}

}  // namespace

int RunEngineCommand(const QString &Line)
{
    if (!EngineRoot)
        return ERR_NO_ROOT;
    return executeAndPrintReply(Line);
}

int RunEngineCommandCaptured(const QString &Line)
{
    if (!EngineRoot)
        return ERR_NO_ROOT;
    captureStack.emplace_back();
    const int rc = executeAndPrintReply(Line);
    CaptureList = std::move(captureStack.back());
    captureStack.pop_back();
    return rc;
}

int RunEngineCommandObserved(const QString &Line, const TextObserver &Observer)
{
    if (!EngineRoot)
        return ERR_NO_ROOT;
    observerStack.push_back(&Observer);
    const int rc = executeAndPrintReply(Line);
    observerStack.pop_back();
    return rc;
}

int PrintLineCallback(const char *Text)
{
    const QString text = QString::fromUtf8(Text ? Text : "");
    if (!captureStack.empty()) {
        captureStack.back().append(text);
        return 0;
    }
    if (!observerStack.empty())
        (*observerStack.back())(text);
    qsizetype receivers = ViewList.size();
    if (OpeningGraphicWindow && receivers > 0)
        receivers--;
    for (qsizetype i = 0; i < receivers && i < ViewList.size(); i++)
        ViewList[i]->PrintLine(text);
    return 0;
}

void PrintLines(const QStringList &Lines)
{
    for (const QString &line : Lines)
        PrintLineCallback(line.toUtf8().constData());
}

void RegisterView(TRILView *View)
{
    ViewList.append(View);
}

void UnregisterView(TRILView *View)
{
    ViewList.removeOne(View);
}
