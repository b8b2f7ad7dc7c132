// A name space for fuzzy-module tests: lines run through the fuzzy module
// alone, sets read back as their points.
#pragma once

#include <string>
#include <vector>

#include "fuzzy/fuzzy_module.h"
#include "graphics/structures/graphic_structure.h"
#include "testing/field_host.h"

namespace ril {

class FuzzyHost : public FieldHost {
protected:
    FuzzyHost() : FieldHost(fuzzy_commands, 0) {}

    // The points p0 .. of set S.sets.<set> (item 0, the type, left out).
    std::vector<float> points(const char *set, const char *structure = "S")
    {
        std::vector<float> items = floats_at((std::string(structure) + ".sets." + set).c_str());
        return items.empty() ? items : std::vector<float>(items.begin() + 1, items.end());
    }

    // S over 0 .. 1 with sets a, b, c ... of one type, placed by initfz.
    void make_family(int type, int n, bool lock)
    {
        ASSERT_EQ(0, run("mkfz S"));
        for (int i = 0; i < n; i++) {
            std::string line = "addfzs S -fs " + std::string(1, static_cast<char>('a' + i)) + " -t " +
                               std::to_string(type);
            ASSERT_EQ(0, run(line.c_str()));
        }
        ASSERT_EQ(0, run(lock ? "initfz S -lock" : "initfz S"));
    }

    // Runs every line; stops the test at the first that does not answer 0.
    void run_all(const std::vector<const char *> &lines)
    {
        for (const char *line : lines)
            ASSERT_EQ(0, run(line)) << line;
    }

    // The structure S.grp, or null.
    graphic_structure *graphic(const char *path = "S.grp")
    {
        graphic_structure *g = nullptr;
        return find_graphic_structure(sys(), path, &g) == 0 ? g : nullptr;
    }
};

}  // namespace ril
