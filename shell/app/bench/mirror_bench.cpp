// The /ui mirror is every event's hot path: the push and pull of a long
// list box, the push of a large grid before an event, the pull of a window
// of single-value controls, the pull of a long data frame into a described
// string grid, and the pull a timer's event makes of a described window of
// list, range and container controls, on the real engine. Built with
// RIL_BUILD_BENCH; never run by the tests.
#include "forms/main_form.h"
#include "host/ril_core.h"
#include "mirror/control_values.h"
#include "mirror/ui_mirror.h"
#include "prompts/prompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <clocale>
#include <memory>
#include <optional>

namespace {

class SilentPrompter : public Prompter {
public:
    void MessageBox(const QString &, const QString &, BoxIcon) override {}
    std::optional<QString> OpenFileName(const FileDialogSpec &) override { return std::nullopt; }
    std::optional<QString> SaveFileName(const FileDialogSpec &) override { return std::nullopt; }
    std::optional<QString> InputText(const QString &, const QString &, const QString &Initial) override
    {
        return Initial;
    }
    int ShowModal(QDialog *) override { return 0; }
};

// The engine starts once per process: one main window serves every case.
TMainForm *form = nullptr;

// The controls of one case, listed alone on the main window.
class Window {
public:
    Window() { form->FScriptComponents.clear(); }
    ~Window() { form->FScriptComponents.clear(); }

    template <typename W> W *Add(TComponentKind kind, const QString &name)
    {
        auto *control = new W(&FHolder);
        control->setObjectName(name);
        form->FScriptComponents.Append(control, kind, 0, -1);
        return control;
    }

private:
    QWidget FHolder;
};

void pull()
{
    form->TimerTimer();
    form->FEventUpdate = true;
    form->PullUIFromEngine();
}

QStringList items(int count)
{
    QStringList texts;
    for (int i = 0; i < count; i++)
        texts.append(QStringLiteral("item number %1 of the list").arg(i));
    return texts;
}

void PushListBoxOf10000Items(benchmark::State &state)
{
    Window window;
    auto *list = window.Add<QListWidget>(TComponentKind::TLISTBOX, QStringLiteral("L"));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    SetListItems(list, items(10000));
    for (int i = 0; i < 10000; i += 3)
        list->item(i)->setSelected(true);
    for (auto _ : state)
        form->PushUIToEngine();
}
BENCHMARK(PushListBoxOf10000Items)->Unit(benchmark::kMillisecond);

void PullListBoxOf10000Items(benchmark::State &state)
{
    Window window;
    auto *list = window.Add<QListWidget>(TComponentKind::TLISTBOX, QStringLiteral("L"));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    SetListItems(list, items(10000));
    for (int i = 0; i < 10000; i += 3)
        list->item(i)->setSelected(true);
    form->PushUIToEngine();
    for (auto _ : state)
        pull();
    state.counters["items"] = list->count();
}
BENCHMARK(PullListBoxOf10000Items)->Unit(benchmark::kMillisecond);

// 20 columns of 1,000 rows (integers, floats and strings in turn) pushed
// before an event, as DelayedUpdate does.
void PushGridOf20By1000BeforeAnEvent(benchmark::State &state)
{
    Window window;
    auto *grid = window.Add<QTableWidget>(TComponentKind::TSTRINGGRID, QStringLiteral("G"));
    const char *const types[] = {"int", "float", "string"};
    const char *const first[] = {"0", "0", "\"\""};
    grid->setColumnCount(20);
    grid->setRowCount(1000);
    QStringList headers;
    for (int c = 0; c < 20; c++) {
        headers.append(QStringLiteral("f%1").arg(c));
        form->RILCore->RunCommand(QStringLiteral("@setdata -f /ui/G.f%1 -len 1000 -t %2 -vals 0=%3;")
                                      .arg(c)
                                      .arg(QLatin1String(types[c % 3]), QLatin1String(first[c % 3])));
        for (int r = 0; r < 1000; r++)
            grid->setItem(
                r, c, new QTableWidgetItem(c % 3 == 1 ? QStringLiteral("%1.25").arg(r) : QString::number(r)));
    }
    grid->setHorizontalHeaderLabels(headers);
    for (auto _ : state)
        form->PushUIToEngine();
}
BENCHMARK(PushGridOf20By1000BeforeAnEvent)->Unit(benchmark::kMillisecond);

void PullWindowOf200SingleValueControls(benchmark::State &state)
{
    Window window;
    QLineEdit *first = nullptr;
    for (int i = 0; i < 100; i++) {
        auto *edit = window.Add<QLineEdit>(TComponentKind::TEDIT, QStringLiteral("E%1").arg(i));
        edit->setText(QString::number(i));
        first = first ? first : edit;
        window.Add<QSpinBox>(TComponentKind::TSPINEDIT, QStringLiteral("S%1").arg(i))->setValue(i % 100);
    }
    form->PushUIToEngine();
    first->setText(QStringLiteral("changed"));
    for (auto _ : state)
        pull();
    if (first->text() != u"0")
        state.SkipWithError("the pull did not read /ui");
}
BENCHMARK(PullWindowOf200SingleValueControls)->Unit(benchmark::kMillisecond);

// A window described by Lines (its TFORM named W first), deleted with its
// controls at the end of the case.
class DescribedWindow {
public:
    explicit DescribedWindow(const QByteArray &Lines)
    {
        form->FScriptComponents.clear();
        QFile file(FFolder.filePath(QStringLiteral("described.cmd")));
        if (file.open(QIODevice::WriteOnly))
            file.write(Lines);
        file.close();
        form->ParseFormDescriptions(file.fileName());
    }
    ~DescribedWindow()
    {
        delete form->FScriptComponents.At(0);
        form->FScriptComponents.clear();
    }

private:
    QTemporaryDir FFolder;
};

// A frame of 20 fields of 10,000 records (integers and floats in turn) into
// a described grid: every cell read and shown, every column measured.
void PullGridOf20By10000IntoADescribedGrid(benchmark::State &state)
{
    DescribedWindow window("#COMPONENT=TFORM;NAME=W;VISIBLE=False;\n"
                           "#COMPONENT=TSTRINGGRID;PARENT=W;NAME=G;WIDTH=600;HEIGHT=400;\n");
    form->RILCore->RunCommand(QStringLiteral("@setdata -f /ui/G.f0 -len 10000 -t int -vals 0=0;"));
    form->RILCore->RunCommand(QStringLiteral("@expr -dout /ui/G -fout f0 -expr '/ui/G.f0' + IRAND(100000);"));
    for (int c = 1; c < 20; c++)
        form->RILCore->RunCommand(QStringLiteral("@expr -dout /ui/G -fout f%1 -expr '/ui/G.f0' %2 %3;")
                                      .arg(c)
                                      .arg(c % 2 ? QStringLiteral("* 1.25 +") : QStringLiteral("+"))
                                      .arg(c));
    auto *grid = qobject_cast<QTableWidget *>(form->FScriptComponents.At(1));
    for (auto _ : state)
        pull();
    state.counters["cells"] = double(grid->columnCount()) * grid->rowCount();
    form->RILCore->RunCommand(QStringLiteral("@rm /ui/G"));
}
BENCHMARK(PullGridOf20By10000IntoADescribedGrid)->Unit(benchmark::kMillisecond);

// What a 100 ms timer's event pulls: 200 described controls with items or a
// position (eight kinds, 25 each), their entries written once by a push.
void PullWindowOf200DescribedListAndRangeControls(benchmark::State &state)
{
    const char *const kinds[] = {
        "TSCROLLBAR;POSITION=30",
        "TTRACKBAR;POSITION=40",
        "TLISTBOX;ITEMS=alpha|beta|gamma|delta|epsilon",
        "TCOMBOBOX;ITEMS=alpha|beta|gamma|delta|epsilon",
        "TRADIOGROUP;ITEMS=linear|log|square root",
        "TCHECKLISTBOX;ITEMS=alpha|beta|gamma|delta|epsilon",
        "TTABCONTROL;ITEMS=first|second|third",
        "TGROUPBOX;CAPTION=Options",
    };
    QByteArray lines = "#COMPONENT=TFORM;NAME=W;VISIBLE=False;\n";
    for (int i = 0; i < 200; i++)
        lines += "#COMPONENT=" + QByteArray(kinds[i % 8]) + ";PARENT=W;NAME=C" + QByteArray::number(i) +
                 ";WIDTH=120;HEIGHT=60;\n";
    DescribedWindow window(lines);
    form->PushUIToEngine();
    for (auto _ : state)
        pull();
    state.counters["controls"] = double(form->FScriptComponents.size() - 1);
}
BENCHMARK(PullWindowOf200DescribedListAndRangeControls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SilentPrompter silent;
    UsePrompter(&silent);
    QTemporaryDir folder;
    auto main = std::make_unique<TMainForm>(ShellConfig{folder.path() + u'/', {}});
    form = main.get();
    form->FormCreate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    main.reset();
    UsePrompter(nullptr);
    return 0;
}
