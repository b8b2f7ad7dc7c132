// The program's hot paths: reading keys from long description lines (a
// line is read for about 15 keys), the description pass over an
// application's worth of windows, and the start-up of the main window on
// the real engine with no macro files. Built with RIL_BUILD_BENCH; never
// run by the tests.
#include "descriptions/form_readers.h"
#include "forms/main_form.h"
#include "prompts/prompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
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

// 5,000 description lines: 50 windows of 99 controls each, the kinds mixed
// as an application mixes them.
QByteArray applicationDescriptions()
{
    const char *const controls[] = {
        "TLABEL;CAPTION=Value of the field",
        "TEDIT;TEXT=0.5;HINT=A value;EVENT=True",
        "TSPINEDIT;MIN=1;MAX=20;VALUE=5",
        "TCHECKBOX;CAPTION=Use LOG scale;CHECKED=False",
        "TBUTTON;CAPTION=Apply;EVENT=True",
    };
    QByteArray text = "#APPNAME=kov;\n";
    for (int w = 0; w < 50; w++) {
        text += "# COMPONENT=TForm; NAME=Form" + QByteArray::number(w) + "; CAPTION=Window " +
                QByteArray::number(w) + "; VISIBLE=False; WIDTH=500; HEIGHT=400;\n";
        for (int c = 0; c < 99; c++)
            text += "# COMPONENT=" + QByteArray(controls[c % 5]) + "; PARENT=Form" + QByteArray::number(w) +
                    "; NAME=C" + QByteArray::number(w) + "_" + QByteArray::number(c) + "; LEFT=" +
                    QByteArray::number(c % 3 * 160) + "; TOP=" + QByteArray::number(c / 3 * 12) +
                    "; WIDTH=150; HEIGHT=22;\n";
    }
    return text;
}

void InterpretFiftyWindowsOf5000Lines(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("app.cmd")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(applicationDescriptions());
    file.close();
    SilentPrompter silent;
    UsePrompter(&silent);
    std::optional<TMainForm> form;
    for (auto _ : state) {
        state.PauseTiming();
        form.reset();
        form.emplace(ShellConfig{folder.path() + u'/', {}});
        state.ResumeTiming();
        form->ParseFormDescriptions(file.fileName());
    }
    state.counters["components"] = double(form->FScriptComponents.size());
    form.reset();
    UsePrompter(nullptr);
}
BENCHMARK(InterpretFiftyWindowsOf5000Lines)->Unit(benchmark::kMillisecond);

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
