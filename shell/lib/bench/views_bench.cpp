// The views' hot paths at realistic sizes, on the real engine, headless:
// printed lines into the console, a full grid, copy and paste of large
// frames. Built with RIL_BUILD_BENCH; never run by the tests.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "views/clipboard_frames.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_command_view.h"
#include "views/ril_grid_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <clocale>
#include <memory>
#include <string>

namespace {

// A data frame "name" of `fields` float fields of `records` values each.
void makeFloatFrame(const char *name, int fields, int records)
{
    const EngineApi &engine = Engine();
    engine.RIL_create_new_frame(&EngineRoot, name);
    for (int f = 0; f < fields; f++) {
        const std::string field = "f" + std::to_string(f);
        engine.RIL_create_fvector(&EngineRoot, name, field.c_str(), records);
    }
}

// The engine's frames outlive a single benchmark, so those that make a frame remove it again
// through this.
void removeFrame(const char *name)
{
    RunEngineCommand(QStringLiteral("@rm %1").arg(QLatin1String(name)));
}

void PrintLineToConsole(benchmark::State &state)
{
    TRILCommandView console;
    console.resize(800, 600);
    console.show();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < lines; i++)
            PrintLineCallback("a line of engine output, about as long as most");
        // Events are processed inside the timed part, so work put off to the event loop is counted
        // too.
        QCoreApplication::processEvents();
        // Clearing is left untimed; it lets every round start from an empty console instead of
        // piling up 100000 lines more.
        state.PauseTiming();
        console.ClearOutput();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(PrintLineToConsole)->Arg(100000)->Unit(benchmark::kMillisecond);

// A new grid filled with a frame (every cell made), then a refill of the
// same grid (the cells kept).
void FillGridOfFrame(benchmark::State &state)
{
    makeFloatFrame("/fill", 50, 1000);
    const bool refill = state.range(0) != 0;
    auto newGrid = [] {
        auto grid = std::make_unique<TRILGridView>();
        // With the box's signals blocked, setting the name notifies no one, and the fill is left
        // to the explicit FillGrid call.
        const QSignalBlocker blocker(grid->FrameBox);
        grid->FrameBox->setEditText(QStringLiteral("/fill"));
        return grid;
    };
    std::unique_ptr<TRILGridView> grid = newGrid();
    // This first fill stays outside the loop, so with refill set only fills over existing cells
    // are measured.
    if (refill)
        grid->FillGrid(grid->FrameBox);
    for (auto _ : state) {
        if (!refill) {
            state.PauseTiming();
            // The assignment also destroys the former grid with its cells, a cost the pause keeps
            // out of the result.
            grid = newGrid();
            state.ResumeTiming();
        }
        grid->FillGrid(grid->FrameBox);
    }
    grid.reset();
    removeFrame("/fill");
}
BENCHMARK(FillGridOfFrame)->ArgName("refill")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CopyFrame(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    const EngineApi &engine = Engine();
    engine.RIL_create_new_frame(&EngineRoot, "/copy");
    engine.RIL_create_ivector(&EngineRoot, "/copy", "i", records);
    engine.RIL_create_ivector(&EngineRoot, "/copy", "j", records);
    engine.RIL_create_fvector(&EngineRoot, "/copy", "x", records);
    engine.RIL_create_svector(&EngineRoot, "/copy", "s", records);
    // The lookup is done once, so the loop times only the making of the text: four fields of
    // 1000000 records, 4000000 values a round.
    const std::optional<FrameMembers> frame = LookUpDataFrame(QStringLiteral("/copy"));
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameClipboardText(*frame));
    state.SetItemsProcessed(state.iterations() * records * 4);
    removeFrame("/copy");
}
BENCHMARK(CopyFrame)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PasteFrame(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    QString text;
    for (int r = 0; r < lines; r++) {
        for (int k = 0; k < 20; k++) {
            if (k > 0)
                text += u'\t';
            // The kinds repeat every three columns: row 7 begins 7, 2.5, word, 7. Of the 20
            // columns 7 hold whole numbers, 7 hold 2.5 and 6 hold the word.
            text += k % 3 == 0 ? QString::number(r) : k % 3 == 1 ? QStringLiteral("2.5") : QStringLiteral("word");
        }
        text += QStringLiteral("\r\n");
    }
    for (auto _ : state) {
        PasteClipboardFrame(QStringLiteral("/paste"), text);
        state.PauseTiming();
        // Removing the frame, untimed, makes every round paste into a name that is free again.
        removeFrame("/paste");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines * 20);
}
BENCHMARK(PasteFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when QApplication is made, so it is set before that; a platform the
    // caller has chosen stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On Unix QApplication takes over the locale of the environment, so the decimal point is set
    // back after it, not before.
    std::setlocale(LC_NUMERIC, "C");
    TRILCore core;
    // The benchmarks call the engine directly, so it is set up before the first one runs.
    core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
