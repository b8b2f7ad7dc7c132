// Event runs of "runevent": hit test first, then one macro run per object.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/words/graphic_events.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/structures/memory_guard.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// Carries out one event line in three stages: the words are copied out of the token list, their
// points are turned into object ids, and one command runs for each id. The strings are owned
// copies, because a command run later may overwrite the tokens. Reading and hit testing share one
// memory guard, and a reading error skips the hit test.
struct event_words {
    std::string name;
    std::string macro;
    bool has_macro = false;
    bool may_miss = false;      // -maymiss: nothing hit answers 0
    std::vector<float> points;  // x, y pairs
};

// The whole line is read before any macro runs: a nested line reuses the
// token list.
int read_event_words(event_words &w)
{
    const char *name = next_token();
    if (!name)
        return ERR_BAD_PARAMETERS;
    w.name = name;
    for (const char *token = next_token(); token; token = next_token()) {
        if (std::strcmp(token, "-emac") == 0) {
            const char *macro = next_token();
            if (!macro)
                return ERR_BAD_PARAMETERS;
            w.macro = macro;
            w.has_macro = true;
            continue;
        }
        if (std::strcmp(token, "-maymiss") == 0) {
            w.may_miss = true;
            continue;
        }
        // The second token is fetched before either is checked, so an option in the place of y, as
        // in "10 -emac", is refused by name and not read as a number.
        const char *y = next_token();
        for (const char *coordinate : {token, y})
            if (coordinate && looks_like_option(coordinate))
                return refuse_option_token(ERR_BAD_PARAMETERS, "runevent", coordinate);
        // An odd count ends here: "1 2 3" stores one pair, then finds no partner for 3.
        if (!y)
            return ERR_BAD_PARAMETERS;
        w.points.push_back(static_cast<float>(read_double(token)));
        w.points.push_back(static_cast<float>(read_double(y)));
    }
    // Options and points may come in any order, so what is missing is known only at the end of the
    // line.
    if (!w.has_macro || w.points.empty())
        return ERR_BAD_PARAMETERS;
    return 0;
}

int find_event_objects(root_handle root, const event_words &w, std::vector<int32_t> &ids)
{
    // Two floats make a point: six give 3, the corners of a triangle.
    const int count = static_cast<int>(w.points.size() / 2);
    if (count > 1)
        return find_graphic_region(root, w.name.c_str(), w.points.data(), count, ids);
    int32_t id = -1;
    int r = find_graphic_point(root, w.name.c_str(), w.points[0], w.points[1], &id);
    if (!r)
        ids.push_back(id);
    return r;
}

}  // namespace

// Macro text "click a", structure "g", id 17, first of three objects: "runcmd click a g 17 1 3".
void format_event_line(const std::string &macro, const std::string &name, int32_t id, int32_t j, int32_t n,
                       std::string &line)
{
    line = "runcmd ";
    line += macro;
    line += ' ';
    line += name;
    line += ' ';
    append_long(line, id);
    line += ' ';
    append_long(line, j);
    line += ' ';
    append_long(line, n);
}

int run_graphic_event(root_handle root)
{
    event_words w;
    std::vector<int32_t> ids;
    int r = memory_guard([&] {
        int code = read_event_words(w);
        return code ? code : find_event_objects(root, w, ids);
    });
    // A click handler asks for -maymiss: a click on nothing is a normal
    // click, not an error to report.
    if (w.may_miss && (r == ERR_NO_OBJECT_AT_POINT || r == ERR_NO_OBJECT_IN_REGION))
        return 0;
    if (r)
        return r;
    const int32_t n = static_cast<int32_t>(ids.size());
    std::string line;
    for (int32_t j = 1; j <= n && r == 0; j++) {
        // Only building the line is guarded, since it can allocate; the command runs outside this
        // guard.
        r = memory_guard([&] {
            format_event_line(w.macro, w.name, ids[static_cast<size_t>(j - 1)], j, n, line);
            return 0;
        });
        if (r)
            return r;
        ret_buffer *own_reply = nullptr;
        r = run_command(root, line.c_str(), &own_reply, nullptr, 0, 0);
        // Freed before the loop tests r, so a failing run does not leave its reply behind.
        ret_buffer_free(&own_reply);
    }
    return r;
}

}  // namespace ril
