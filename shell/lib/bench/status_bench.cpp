// The status window's costs, on the real engine, headless: parsing the
// table of kinds and making every parameter control, and a refresh of a
// graphic with many settings (one "getg" per kind, then the grid).
#include "core/engine_binding.h"
#include "status/graphic_status_commands.h"
#include "status/parameter_panels.h"
#include "status/ril_status_form.h"

#include <benchmark/benchmark.h>

#include <QTableWidget>

#include <memory>

namespace {

void LoadTableAndBuildPanels(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ForgetGraphicStatusCommands();
        auto panel = std::make_unique<QWidget>();
        ParameterPanel controls;
        state.ResumeTiming();
        LoadGraphicStatusCommands();
        BuildParameterPanels(controls, panel.get(), 0, 0, false, {});
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadTableAndBuildPanels)->Unit(benchmark::kMillisecond);

// A graphic with `settings` line diagrams besides its own neuron settings.
void RefreshManySettings(benchmark::State &state)
{
    const int settings = static_cast<int>(state.range(0));
    RunEngineCommand(QStringLiteral("@setdata -f sd.x -len 4 -t float -vals 0=0 1=1 2=2 3=3;"));
    RunEngineCommand(QStringLiteral("@mkgrp sg -d sd"));
    for (int i = 0; i < settings; i++)
        RunEngineCommand(QStringLiteral("@ldgr sg -n L%1 -co blue").arg(i));
    TRILStatusForm *form = StatusForm;
    form->SetGraphicPath(QStringLiteral("/sg"));
    for (auto _ : state)
        form->ButtonRefreshClick();
    if (form->StringGrid->rowCount() < settings)
        state.SkipWithError("the settings were not all listed");
    state.SetItemsProcessed(state.iterations() * settings);
    RunEngineCommand(QStringLiteral("@rm sg"));
    RunEngineCommand(QStringLiteral("@rm sd"));
}
BENCHMARK(RefreshManySettings)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
