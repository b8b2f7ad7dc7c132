// Graphic structures: adding subgraphs (with the rebuild of the kinds "all"
// each add runs), the update cycle's walk over a long spec list, and the
// builders on their hot paths: placement and grey levels over 10^5
// records, rectangle corners, neighbour links over a map of 5,461 neurons
// and a trajectory through 10^5 records.
// Counters: "per_add" (time per added subgraph), "per_subgraph_spec" (time
// per add divided by subgraphs and bar specs present), "per_spec" (time per
// spec walked), "per_subgraph" and "per_record" (time per item built).
//
// Display lists: a whole net view of the map with bars and labels, 10^5
// and 10^6 data points rendered (made, projected, sorted, clipped), each of
// the last three steps alone, and the hit tests over 5 x 10^4 items.
// "per_item" is the time per item of the list, "per_item_edge" the time
// per item and edge of the region.
//
// Diagrams in the cells: bars over 10^5 records, a range plot of 10 fields
// over 10^4, group colours of a 5,000-id class and Gaussian curves over a
// map of 5,461 neurons ("per_point": time per curve point).
//
// The device-context painter: 5 x 10^4 items (polygons, texts, ellipses
// and lines mixed, then each kind alone) painted into a 1000 x 1000
// surface, and the rendered picture of 5 x 10^4 data points painted the
// same way ("per_item").
//
// Settings lines of 10^4 settings ("per_line"), a frame of four members of
// 5 x 10^4 dots composed ("per_item"), and "runevent" over 1,000 objects
// beside the same macro runs alone ("per_run").
//
// PostScript: a drawing of 5 x 10^4 items of every kind (about 20 lines
// each) written to a temporary file ("per_line": time per written line).
//
// The subgraph array grows by doubling into fresh memory, so where a page
// fault is expensive (some virtual machines) first-touch faults dominate
// the add figures. Running with
//   GLIBC_TUNABLES=glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4294967295
// keeps the heap between iterations and measures the adds themselves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_data.h"
#include "graphics/views/graphic_frames.h"
#include "graphics/windows/graphic_painter.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphic_structure.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/hit_tests.h"
#include "graphics/views/image_items.h"
#include "graphics/postscript/postscript_writer.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/settings/settings_replies.h"
#include "graphics/views/view_3d.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace {

using namespace ril;

// 10^5 adds to a vector-view structure: its three node settings are no kind
// of "all", so each add is the append and the search for rebuildable specs.
void BM_AddSubgraphs(benchmark::State &state)
{
    const int adds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ril_bench::bench_space space;
        create_graphic_structure(space.sys, "g");
        init_vector_graphic(space.sys, "g", nullptr);
        state.ResumeTiming();
        for (int i = 0; i < adds; i++) {
            int index = 0;
            benchmark::DoNotOptimize(add_subgraph(space.sys, "g", &index));
        }
        state.PauseTiming();
        remove_entry(space.sys, "g");
        state.ResumeTiming();
    }
    state.counters["per_add"] = ril_bench::per_item(adds);
}
BENCHMARK(BM_AddSubgraphs)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 10^4 adds with three bar specs present: each add rebuilds the bars over
// every subgraph made so far (n(n+1)/2 subgraph visits per bar spec).
void BM_AddSubgraphsWithBars(benchmark::State &state)
{
    const int adds = static_cast<int>(state.range(0));
    const int bars = 3;
    for (auto _ : state) {
        state.PauseTiming();
        ril_bench::bench_space space;
        create_graphic_structure(space.sys, "g");
        init_vector_graphic(space.sys, "g", nullptr);
        for (int b = 0; b < bars; b++)
            set_bar_spec(space.sys, "g", ("f" + std::to_string(b)).c_str(), -1, 1, SCALING_DATA, nullptr,
                         nullptr, nullptr);
        update_graphic(space.sys, "g");
        state.ResumeTiming();
        for (int i = 0; i < adds; i++) {
            int index = 0;
            benchmark::DoNotOptimize(add_subgraph(space.sys, "g", &index));
        }
        state.PauseTiming();
        remove_entry(space.sys, "g");
        state.ResumeTiming();
    }
    const double visits = static_cast<double>(adds) * (adds + 1) / 2.0 * bars;
    state.counters["per_add"] = ril_bench::per_item(adds);
    state.counters["per_subgraph_spec"] = ril_bench::per_item(visits);
}
BENCHMARK(BM_AddSubgraphsWithBars)->Arg(10000)->Unit(benchmark::kMillisecond);

// update_graphic over 10^4 specs of which one is flagged for a rebuild.
void BM_UpdateLongSpecList(benchmark::State &state)
{
    const int specs = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    create_graphic_structure(space.sys, "g");
    for (int s = 0; s < specs; s++)
        set_rlab_spec(space.sys, "g", ("r" + std::to_string(s)).c_str(), "1");
    update_graphic(space.sys, "g");
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    primitive_spec &flagged = *g->specs[static_cast<size_t>(specs / 2)];
    for (auto _ : state) {
        flagged.flags = SPEC_REBUILD;
        benchmark::DoNotOptimize(update_graphic(space.sys, "g"));
    }
    state.counters["per_spec"] = ril_bench::per_item(specs);
}
BENCHMARK(BM_UpdateLongSpecList)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A data graph of one subgraph per record of the frame "d" (fields f0, f1
// with values in [0, 1)).
graphic_structure *record_graph(ril_bench::bench_space &space, int records)
{
    space.float_frame("d", records, 2, 7u, [](int, int) { return false; });
    create_graphic_structure(space.sys, "g");
    init_data_graphic(space.sys, "g", "d");
    set_axis_spec(space.sys, "g", "x", SCALING_ABS, nullptr, "0", "1", 0);
    update_graphic(space.sys, "g");
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    return g;
}

// A map of D = 2 and layers 0 .. layers - 1, bound to the structure "g".
graphic_structure *map_graph(ril_bench::bench_space &space, int layers)
{
    som_record *map = new_som_record();
    for (int layer = 0; layer < layers; layer++)
        for (int32_t k = 0; k < som_layer_size(2, layer); k++) {
            map->neuron_index.push_back(static_cast<int32_t>(map->neuron_index.size()));
            map->neuron_layer.push_back(layer);
        }
    map->neuron_count = static_cast<int32_t>(map->neuron_index.size());
    map->layer_count = layers;
    map->map_dim = 2;
    insert_struct(space.sys, "m", USAGE_SOM, map, free_som_record);
    create_graphic_structure(space.sys, "g");
    init_som_graphic(space.sys, "g", "m");
    update_graphic(space.sys, "g");
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    return g;
}

// Placement along x by a field and grey levels by another, over 10^5
// subgraphs: one update builds both (and the corners the placement asks for).
void BM_PlaceAndGrey(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    record_graph(space, records);
    set_nplc_spec(space.sys, "g", "x", "d.f0");
    set_ngray_spec(space.sys, "g", "d.f1", SCALING_DATA, nullptr, nullptr, 0);
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    for (auto _ : state) {
        for (auto &spec : g->specs)
            if (spec->type == PRIM_NPLC || spec->type == PRIM_NGRAY)
                spec->flags = SPEC_REBUILD;
        benchmark::DoNotOptimize(update_graphic(space.sys, "g"));
    }
    state.counters["per_subgraph"] = ril_bench::per_item(records);
}
BENCHMARK(BM_PlaceAndGrey)->Arg(100000)->Unit(benchmark::kMillisecond);

// Rectangle corners of 10^5 subgraphs.
void BM_RectangleCorners(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = record_graph(space, records);
    for (auto _ : state)
        benchmark::DoNotOptimize(apply_node_shapes(space.sys, *g));
    state.counters["per_subgraph"] = ril_bench::per_item(records);
}
BENCHMARK(BM_RectangleCorners)->Arg(100000)->Unit(benchmark::kMillisecond);

// Neighbour links of every layer of a map of 5,461 neurons (layers 0 .. 6).
void BM_TopoOnAMap(benchmark::State &state)
{
    ril_bench::bench_space space;
    graphic_structure *g = map_graph(space, 7);
    set_layer_spec(space.sys, "g", 6, 0);
    set_topo_spec(space.sys, "g", nullptr, 1, 0);
    update_graphic(space.sys, "g");
    primitive_spec *topo = nullptr;
    find_primitive_spec(PRIM_TOPO, "*", -1, g->specs, nullptr, &topo);
    name_entry *directory = nullptr;
    structure_directory(*g, &directory);
    for (auto _ : state)
        benchmark::DoNotOptimize(build_primitive(&directory, *topo, *g));
    state.counters["per_subgraph"] = ril_bench::per_item(static_cast<double>(g->subgraphs.size()));
}
BENCHMARK(BM_TopoOnAMap)->Unit(benchmark::kMicrosecond);

// A trajectory through 10^5 records, each held by one class of the map's
// last layer (5,461 neurons, layers 0 .. 6).
void BM_Trajectory(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = map_graph(space, 7);
    const int32_t first = som_layer_first(2, 6), size = som_layer_size(2, 6);
    std::vector<std::vector<int32_t>> members(g->subgraphs.size());
    for (int32_t r = 0; r < records; r++)
        members[static_cast<size_t>(first + (r * 7919) % size)].push_back(r);
    create_cldata(space.sys, "cl");
    for (size_t c = 0; c < members.size(); c++)
        space.add_class("cl", "neuron_" + std::to_string(c), members[c]);
    set_layer_spec(space.sys, "g", 6, -2);
    set_traj_spec(space.sys, "g", "t", "cl", nullptr, 0, records - 1, -1, 100, nullptr);
    update_graphic(space.sys, "g");
    primitive_spec *traj = nullptr;
    find_primitive_spec(PRIM_TRAJ, "t", -1, g->specs, nullptr, &traj);
    name_entry *directory = nullptr;
    structure_directory(*g, &directory);
    for (auto _ : state)
        benchmark::DoNotOptimize(build_primitive(&directory, *traj, *g));
    state.counters["per_record"] = ril_bench::per_item(records);
}
BENCHMARK(BM_Trajectory)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Display lists -------------------------------------------------------------

// The net view of the map of 5,461 neurons (layers 0 .. 6), each cell with
// three bars and a value label: node, bars, label block and sub-axes,
// about 7 items per cell.
void BM_RenderMapNetView(benchmark::State &state)
{
    ril_bench::bench_space space;
    graphic_structure *g = map_graph(space, 7);
    set_layer_spec(space.sys, "g", 6, 0);
    update_graphic(space.sys, "g");
    for (subgraph &s : g->subgraphs) {
        for (const char *bar : {"d.a", "d.b", "d.c"}) {
            drawable *d = nullptr;
            find_or_add_drawable(s.bars, bar, &d);
            set_drawable_value(*d, 0, 0, static_cast<float>(s.index % 7) / 6);
        }
        s.value_labels = {std::to_string(s.id)};
    }
    size_t items = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_graphic_image(space.sys, "g", "net"));
        items = count_image_items(g->image.head);
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["per_item"] = ril_bench::per_item(static_cast<double>(items));
}
BENCHMARK(BM_RenderMapNetView)->Unit(benchmark::kMillisecond);

// A vector structure whose only drawing is one data-point drawable of m
// dots at scattered places (of random seed 11 whatever its name).
graphic_structure *data_point_graph(ril_bench::bench_space &space, int m, const char *name = "g")
{
    create_graphic_structure(space.sys, name);
    init_vector_graphic(space.sys, name, nullptr);
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, name, &g);
    for (uint32_t &mask : g->display_modes)
        mask = 0;
    g->display_modes[0] = 0x400;
    drawable *d = nullptr;
    find_or_add_drawable(g->data_points, "p", &d);
    d->size = 0.005f;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    d->values.resize(static_cast<size_t>(m));
    for (std::vector<float> &row : d->values)
        row = {unit(random), unit(random), unit(random)};
    d->rows = m;
    d->columns = 3;
    return g;
}

// Making, projecting, sorting and clipping m dots.
void BM_RenderDataPoints(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    data_point_graph(space, m);
    for (auto _ : state)
        benchmark::DoNotOptimize(render_graphic_image(space.sys, "g", "net"));
    state.counters["per_item"] = ril_bench::per_item(m);
}
BENCHMARK(BM_RenderDataPoints)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The three steps after the renderer, each alone over a rendered list of m
// dots; sorting starts from a list in reverse drawing order each time.
void BM_ProjectImage(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = data_point_graph(space, m);
    render_graphic_image(space.sys, "g", "net");
    const float offsets[3] = {0.01f, -0.01f, 1.0f};
    for (auto _ : state)
        benchmark::DoNotOptimize(rotate_project_image(0.3f, 0.2f, offsets, g->image.head));
    state.counters["per_item"] = ril_bench::per_item(m);
}
BENCHMARK(BM_ProjectImage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortImage(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = data_point_graph(space, m);
    render_graphic_image(space.sys, "g", "net");
    for (auto _ : state) {
        state.PauseTiming();
        ImageItem *reversed = nullptr;
        while (g->image.head) {
            ImageItem *next = g->image.head->next;
            push_image_item(g->image.head, &reversed);
            g->image.head = next;
        }
        g->image.head = reversed;
        state.ResumeTiming();
        benchmark::DoNotOptimize(sort_image(&g->image.head));
    }
    state.counters["per_item"] = ril_bench::per_item(m);
}
BENCHMARK(BM_SortImage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ClipImage(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = data_point_graph(space, m);
    render_graphic_image(space.sys, "g", "net");
    for (auto _ : state)
        benchmark::DoNotOptimize(clip_image(&g->image.head));
    state.counters["per_item"] = ril_bench::per_item(m);
}
BENCHMARK(BM_ClipImage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 5 x 10^4 items, half node squares and half dots, carrying ids.
void hit_test_list(ImageItem **list, int m)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    const point3 square[] = {{-0.005f, -0.005f, 0}, {0.005f, -0.005f, 0}, {0.005f, 0.005f, 0}, {-0.005f, 0.005f, 0}};
    for (int i = 0; i < m; i++) {
        item_place at;
        at.x = unit(random);
        at.y = unit(random);
        at.object_id = i / 2;
        at.flags = 7;
        if (i % 2)
            push_points(list, at, ITEM_POLYGON, square, 4);
        else
            push_ellipse(list, at, {}, 0.005f);
    }
}

void BM_PointTest(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    owned_image list;
    hit_test_list(&list.head, m);
    int32_t id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(find_object_at_point(0.5f, 0.5f, &id, list.head));
    state.counters["per_item"] = ril_bench::per_item(m);
}
BENCHMARK(BM_PointTest)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A region of 500 corners (a wavy ring) over the same items.
void BM_RegionTest(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0)), corners = static_cast<int>(state.range(1));
    owned_image list;
    hit_test_list(&list.head, m);
    std::vector<float> region;
    for (int k = 0; k < corners; k++) {
        const double a = 2 * 3.141592653589793 * k / corners, r = 0.3 + 0.1 * std::sin(7 * a);
        region.push_back(static_cast<float>(0.5 + r * std::cos(a)));
        region.push_back(static_cast<float>(0.5 + r * std::sin(a)));
    }
    std::vector<int32_t> ids;
    for (auto _ : state)
        benchmark::DoNotOptimize(find_objects_in_region(region.data(), corners, ids, list.head));
    state.counters["per_item_edge"] = ril_bench::per_item(static_cast<double>(m) * corners);
}
BENCHMARK(BM_RegionTest)->Args({50000, 500})->Unit(benchmark::kMillisecond);

// ---- Diagrams in the cells ----------------------------------------------------
// Each times one builder run over every subgraph, as the update runs it.

// Builds the structure's spec of the type (its first one) once per iteration.
void time_builder(benchmark::State &state, graphic_structure &g, int type)
{
    primitive_spec *spec = nullptr;
    find_primitive_spec(type, "*", -1, g.specs, nullptr, &spec);
    name_entry *directory = nullptr;
    structure_directory(g, &directory);
    for (auto _ : state)
        benchmark::DoNotOptimize(build_primitive(&directory, *spec, g));
}

// One bar per subgraph over 10^5 records (the drawables exist after the
// first run, as in every later update). Target: under 100 ns per subgraph.
void BM_BarsOverRecords(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = record_graph(space, records);
    set_bar_spec(space.sys, "g", "d.f0", -1, 1002, SCALING_ABS, "0", "1", nullptr);
    update_graphic(space.sys, "g");
    time_builder(state, *g, PRIM_BAR);
    state.counters["per_subgraph"] = ril_bench::per_item(records);
}
BENCHMARK(BM_BarsOverRecords)->Arg(100000)->Unit(benchmark::kMillisecond);

// A range plot of 10 fields with labels over 10^4 records. Target: under
// 1 us per subgraph.
void BM_RangePlotOfTenFields(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    graphic_structure *g = record_graph(space, records);
    space.float_frame("r", records, 10, 11u, [](int, int) { return false; });
    std::string fields;
    for (int f = 0; f < 10; f++)
        fields += (f ? " r.f" : "r.f") + std::to_string(f);
    set_rngplt_spec(space.sys, "g", "spread", fields.c_str(), -1, 1002, 1, SCALING_ABS, "0", "1");
    update_graphic(space.sys, "g");
    time_builder(state, *g, PRIM_RNGPLT);
    state.counters["per_subgraph"] = ril_bench::per_item(records);
}
BENCHMARK(BM_RangePlotOfTenFields)->Arg(10000)->Unit(benchmark::kMillisecond);

// Group colours of one class of 5,000 neuron ids over a map of 5,461
// neurons. Target: under 2 ms for each group-colour setting.
void BM_GroupColoursOnAMap(benchmark::State &state)
{
    ril_bench::bench_space space;
    graphic_structure *g = map_graph(space, 7);
    create_cldata(space.sys, "grp");
    std::vector<int32_t> ids(5000);
    for (int32_t i = 0; i < 5000; i++)
        ids[static_cast<size_t>(i)] = (i * 7919) % 5461;
    space.add_class("grp", "c", ids);
    set_gcolor_spec(space.sys, "g", "grp.c", 1002);
    update_graphic(space.sys, "g");
    time_builder(state, *g, PRIM_GCOLOR);
}
BENCHMARK(BM_GroupColoursOnAMap)->Unit(benchmark::kMillisecond);

// A Gaussian set's curve in every subgraph of a map of 5,461 neurons: 1000
// points each. Target: under 30 ns per point.
void BM_GaussianCurvesOnAMap(benchmark::State &state)
{
    ril_bench::bench_space space;
    graphic_structure *g = map_graph(space, 7);
    space.add_floats("sets", "mid", {2, 0.5f, 0.1f});
    set_saxis_spec(space.sys, "g", -1, "x", SCALING_ABS, nullptr, "0", "1", 10);
    set_func1_spec(space.sys, "g", -1, "sets.mid", 1002);
    update_graphic(space.sys, "g");
    time_builder(state, *g, PRIM_FUNC1);
    state.counters["per_point"] = ril_bench::per_item(1000.0 * static_cast<double>(g->subgraphs.size()));
}
BENCHMARK(BM_GaussianCurvesOnAMap)->Unit(benchmark::kMillisecond);

// ---- Settings lines, frames and event runs -----------------------------------------

// The settings of a structure of n primitives, cycling through kinds with long
// and short lines (a scaled axis, a bar with an expression, a histogram, a
// record label), written as lines: what "getg" does before its reply.
// "per_line": time per line written.
void BM_SettingsLines(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    create_graphic_structure(space.sys, "g");
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    const int32_t kinds[] = {PRIM_AXIS, PRIM_BAR, PRIM_HST, PRIM_RLAB};
    for (int i = 0; i < n; i++) {
        auto spec = std::make_unique<primitive_spec>();
        spec->type = kinds[i % 4];
        spec->name = "spec" + std::to_string(i);
        spec->field = "frame.field" + std::to_string(i);
        spec->scaling = i % 5;
        spec->min = 0.25f;
        spec->max = 0.75f;
        spec->number = i;
        spec->fg = 1002;
        spec->text = spec->type == PRIM_RLAB ? "'frame.field' > 0.5 && 'frame.other' < 2" : "";
        g->specs.push_back(std::move(spec));
    }
    size_t lines_written = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        benchmark::DoNotOptimize(write_graphic_settings(space.sys, "g", nullptr, lines));
        lines_written = lines.size();
    }
    state.counters["per_line"] = ril_bench::per_item(static_cast<double>(lines_written));
}
BENCHMARK(BM_SettingsLines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same through the word, the lines going into the reply.
void BM_GetgWord(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    create_graphic_structure(space.sys, "g");
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    for (int i = 0; i < n; i++) {
        auto spec = std::make_unique<primitive_spec>();
        spec->type = PRIM_AXIS;
        spec->name = "axis" + std::to_string(i);
        spec->field = "frame.field";
        spec->scaling = SCALING_DATA;
        spec->min_text = "frame.min";
        spec->number = 5;
        g->specs.push_back(std::move(spec));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(space.execute("@getg g"));
    state.counters["per_line"] = ril_bench::per_item(n + 3.0);
}
BENCHMARK(BM_GetgWord)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame of four members of m dots each, composed: each member rendered
// once, placed and spliced in. "per_item": time per item of the page.
void BM_ComposeFrame(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    create_graphic_frame(space.sys, "page");
    const char *names[] = {"a", "b", "c", "d"};
    for (int k = 0; k < 4; k++) {
        data_point_graph(space, m, names[k]);
        add_frame_member(space.sys, "page", names[k], 1);
        set_frame_member_place(space.sys, "page", names[k], 0.5f * static_cast<float>(k % 2),
                               0.5f * static_cast<float>(k / 2), 0.5f + 0.5f * static_cast<float>(k % 2),
                               0.5f + 0.5f * static_cast<float>(k / 2), -1);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(render_graphic_frame(space.sys, "page"));
    state.counters["per_item"] = ril_bench::per_item(4.0 * m);
}
BENCHMARK(BM_ComposeFrame)->Arg(50000)->Unit(benchmark::kMillisecond);

// A white 1000 x 1000 surface and a device context over it.
struct bench_surface {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 1000);
    RilDC *dc = create_dc(surface);
    ~bench_surface()
    {
        delete_dc(dc);
        cairo_surface_destroy(surface);
    }
};

// n items of a picture spread over the unit square: with only 0, four in
// ten polygons (small rectangles), three text labels, two ellipses and one
// line; with only 1 to 4, polygons, texts, ellipses or lines alone.
ImageItem *mixed_items(int n, int only)
{
    ImageItem *head = nullptr;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.02f, 0.98f);
    for (int i = 0; i < n; i++) {
        item_place at;
        at.x = unit(random);
        at.y = unit(random);
        at.fg = 1000;
        at.bg = 300 + i % 50;
        const int kinds_of[] = {0, 0, 4, 7, 9};
        const int kind = only ? kinds_of[only] : i % 10;
        if (kind < 4) {
            const point3 corners[] = {{0, 0, 0}, {0.01f, 0, 0}, {0.01f, 0.01f, 0}, {0, 0.01f, 0}};
            push_points(&head, at, ITEM_POLYGON, corners, 4);
        } else if (kind < 7) {
            push_text(&head, at, {0, 0, 0}, 0.05f, 0.02f, 0, "n123");
        } else if (kind < 9) {
            push_ellipse(&head, at, {0, 0, 0}, 0.004f);
        } else {
            push_line(&head, at, {0, 0, 0}, {0.02f, 0.01f, 0});
        }
    }
    return head;
}

void BM_PaintMixedItems(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ImageItem *items = mixed_items(n, static_cast<int>(state.range(1)));
    bench_surface target;
    for (auto _ : state) {
        fill_graphic_background(target.dc, 0, 0, 1000, 1000);
        paint_image_items(target.dc, 0, 1000, 1000, 1000, items);
        cairo_surface_flush(target.surface);
    }
    free_image_items(&items);
    state.counters["per_item"] = ril_bench::per_item(n);
}
BENCHMARK(BM_PaintMixedItems)
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({50000, 2})
    ->Args({50000, 3})
    ->Args({50000, 4})
    ->Unit(benchmark::kMillisecond);

void BM_PaintRenderedPicture(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    data_point_graph(space, m);
    render_graphic_image(space.sys, "g", "net");
    bench_surface target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(paint_graphic(target.dc, space.sys, "g", 0, 0, 1000, 1000));
        cairo_surface_flush(target.surface);
    }
    state.counters["per_item"] = ril_bench::per_item(m);
}
BENCHMARK(BM_PaintRenderedPicture)->Arg(50000)->Unit(benchmark::kMillisecond);

// "runevent" over a polygon around n objects of a data graph, with a macro
// that does nothing, and the same n lines of the macro run alone: the
// difference per run is the engine's own cost (line, reply, hit list).
// "per_run": time per object.
void event_space(ril_bench::bench_space &space, int n)
{
    std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        xs[static_cast<size_t>(i)] = 0.1f + 0.8f * static_cast<float>(i % 40) / 40.0f;
        ys[static_cast<size_t>(i)] = 0.1f + 0.8f * static_cast<float>(i / 40) / static_cast<float>(n / 40 + 1);
    }
    space.add_floats("d", "x", xs);
    space.add_floats("d", "y", ys);
    for (const char *line : {"@mkgrp g -d d", "@axis g -ax x -sca abs -min 0 -max 1",
                             "@axis g -ax y -sca abs -min 0 -max 1", "@nplc g -ax x -f d.x", "@nplc g -ax y -f d.y",
                             "@viewp g -dz 100", "@setimg g", "@setdata -f m.idle -len 1 -t string -vals 0=#;",
                             "@insmacro -f m.idle -n idle"})
        space.execute(line);
}

void BM_EventRuns(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    event_space(space, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(space.execute("@runevent g -emac idle; 0 0 1 0 1 1 0 1"));
    state.counters["per_run"] = ril_bench::per_item(n);
}
BENCHMARK(BM_EventRuns)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MacroRunsAlone(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    event_space(space, n);
    for (auto _ : state)
        for (int j = 1; j <= n; j++)
            benchmark::DoNotOptimize(space.execute("@runcmd idle g 7 1 1000"));
    state.counters["per_run"] = ril_bench::per_item(n);
}
BENCHMARK(BM_MacroRunsAlone)->Arg(1000)->Unit(benchmark::kMillisecond);

// Five kinds in turn: a filled disc, a line, a four-point polygon, a text
// and an eight-point polyline, spread over the drawing.
ImageItem *postscript_picture(int items)
{
    ImageItem *list = nullptr;
    const std::vector<point3> square = {{0, 0, 0}, {0.01f, 0, 0}, {0.01f, 0.01f, 0}, {0, 0.01f, 0}};
    std::vector<point3> zigzag;
    for (int k = 0; k < 8; k++)
        zigzag.push_back({0.002f * static_cast<float>(k), 0.002f * static_cast<float>(k % 2), 0});
    for (int i = 0; i < items; i++) {
        item_place at;
        at.x = static_cast<float>(i % 223) / 223.0f;
        at.y = static_cast<float>(i % 211) / 211.0f;
        at.fg = 1000 + i % 10;
        at.bg = i % 255;
        switch (i % 5) {
        case 0: push_ellipse(&list, at, {}, 0.01f); break;
        case 1: push_line(&list, at, {}, {0.02f, 0.01f, 0}); break;
        case 2: push_points(&list, at, ITEM_POLYGON, square.data(), square.size()); break;
        case 3: push_text(&list, at, {}, 0.05f, 0.02f, 0, "label"); break;
        default: push_points(&list, at, ITEM_POLYLINE, zigzag.data(), zigzag.size()); break;
        }
    }
    return list;
}

void BM_WritePostscript(benchmark::State &state)
{
    const int items = static_cast<int>(state.range(0));
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ril_ps_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char *piece : {"ps_beg1", "ps_beg2", "ps_end"})
        std::ofstream(dir / piece) << piece << "\n";
    const std::string saved_home = home_directory();
    set_home_directory((dir.string() + "/").c_str());
    ImageItem *list = postscript_picture(items);
    const std::string file = (dir / "bench.eps").string();
    ps_frame frame;
    for (auto _ : state)
        benchmark::DoNotOptimize(write_postscript(list, frame, file.c_str()));
    size_t lines = 0;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines++;
    state.counters["per_line"] = ril_bench::per_item(static_cast<double>(lines));
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    free_image_items(&list);
    set_home_directory(saved_home.c_str());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePostscript)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

