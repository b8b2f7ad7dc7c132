// The side bar's own cost per command line: "Create new" of the tool "Bars
// in nodes" with 100 fields chosen, against a stand-in engine that answers
// at once. What is left is the shell's side: composing each line, running
// it through the binding, and refreshing the bar list from the reply.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "sidebar/ril_side_bar_control.h"
#include "views/drop_down_combo_box.h"

#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QPushButton>

#include <string>

namespace {

constexpr int fieldCount = 100;

// Prints the field listing and the bar listing as the engine does; every
// other line answers 0 with nothing printed.
int standInExecute(root_handle, const char *line, ret_buffer **, char **, int, int)
{
    const std::string command = line;
    for (int i = 0; i < fieldCount; i++) {
        const std::string field = "f" + std::to_string(i);
        if (command == "@ls -fr bd -f")
            PrintLineCallback(field.c_str());
        else if (command == "@getg /bg bar")
            PrintLineCallback(("bar bg -inx " + std::to_string(i) + " -f bd." + field + " -co red  -sca som ").c_str());
    }
    return 0;
}

void CreateHundredBars(benchmark::State &state)
{
    const EngineApi saved = Engine();
    Engine().RIL_execute_command = standInExecute;
    {
        TRILSideBarControl bar;
        bar.GraphicPath = QStringLiteral("/bg");
        bar.FrameCombo->setEditText(QStringLiteral("bd"));
        bar.ToolCombo->setCurrentIndex(3);
        bar.FieldList->selectAll();
        auto *create = bar.Control<QPushButton>(10049);
        for (auto _ : state)
            create->click();
        if (bar.Control<QListWidget>(10050)->count() != fieldCount)
            state.SkipWithError("the bars were not listed");
        // A bar line per field, the redraw line and the listing.
        state.SetItemsProcessed(state.iterations() * (fieldCount + 2));
    }
    Engine() = saved;
}
BENCHMARK(CreateHundredBars)->Unit(benchmark::kMicrosecond);

}  // namespace
