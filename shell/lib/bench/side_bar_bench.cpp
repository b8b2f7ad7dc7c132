// The side bar's frame change on the real engine, headless: it lists the
// typed frame's fields on every keystroke ("@ls -fr" captured into the
// field list).
#include "core/engine_binding.h"
#include "sidebar/ril_side_bar_control.h"
#include "views/drop_down_combo_box.h"

#include <benchmark/benchmark.h>

#include <QListWidget>

namespace {

// A frame of `fields` fields, listed again and again.
void FrameChangeOfManyFields(benchmark::State &state)
{
    const int fields = static_cast<int>(state.range(0));
    for (int i = 0; i < fields; i++)
        RunEngineCommand(QStringLiteral("@setdata -f bf.field%1 -len 1 -t float -vals 0=0;").arg(i));
    TRILSideBarControl bar;
    {
        const QSignalBlocker quiet(bar.FrameCombo);
        bar.FrameCombo->setEditText(QStringLiteral("bf"));
    }
    for (auto _ : state)
        bar.FrameChange();
    if (bar.FieldList->count() != fields)
        state.SkipWithError("the fields were not all listed");
    state.SetItemsProcessed(state.iterations() * fields);
    RunEngineCommand(QStringLiteral("@rm bf"));
}
BENCHMARK(FrameChangeOfManyFields)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
