// The program's hot paths: reading keys from long description lines (a
// line is read for about 15 keys) and the start-up of the main window on
// the real engine with no macro files. Built with RIL_BUILD_BENCH; never
// run by the tests.
#include "descriptions/form_readers.h"
#include "forms/main_form.h"
#include "prompts/prompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <clocale>
#include <optional>

namespace {

const char *const keys[] = {"COMPONENT", "NAME",   "PARENT", "LEFT",    "TOP",
                            "WIDTH",     "HEIGHT", "ALIGN",  "CAPTION", "EVENT",
                            "HINT",      "ITEMS",  "FONT",   "VISIBLE", "MISSING"};

// About 2 KB: the usual fields, then a long item list, then the rest.
QString longLine()
{
    QString items;
    for (int i = 0; i < 250; i++)
        items += QStringLiteral("item%1|").arg(i);
    return QStringLiteral("#COMPONENT=TComboBox; PARENT=kov_Tab; NAME=kov_Items; LEFT=128; TOP=320; "
                          "WIDTH=200; HEIGHT=24; ITEMS=") +
           items +
           QStringLiteral("; ALIGN=alNone; CAPTION=Choose; EVENT=TRUE; HINT=Pick one; FONT=10; "
                          "VISIBLE=True;");
}

void ReadFifteenKeysOfALongLine(benchmark::State &state)
{
    const QString raw = longLine();
    std::vector<QString> names;
    for (const char *key : keys)
        names.push_back(QLatin1String(key));
    const QString def = QStringLiteral("0");
    for (auto _ : state) {
        const DescLine line = NormaliseDescLine(raw);
        for (const QString &name : names)
            benchmark::DoNotOptimize(GetDescValue(line, name, def));
    }
    state.counters["line bytes"] = double(raw.size());
    state.counters["keys"] = double(names.size());
}
BENCHMARK(ReadFifteenKeysOfALongLine);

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

// The main window made, the engine started and the start-up run, with no
// settings file and no macro files, up to the first shown frame. The engine
// starts once per process, so this runs once.
void StartTheMainWindow(benchmark::State &state)
{
    QTemporaryDir folder;
    SilentPrompter silent;
    UsePrompter(&silent);
    std::optional<TMainForm> form;
    for (auto _ : state) {
        form.emplace(ShellConfig{folder.path() + u'/', {}});
        form->FormCreate();
        form->show();
        QApplication::processEvents();
    }
    form.reset();
    UsePrompter(nullptr);
}
BENCHMARK(StartTheMainWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
