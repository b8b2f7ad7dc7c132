// The classification words: "somcl", and "somtr", which trains and then
// classifies with "-cout" ("som" shares its handler and only trains).
#include "kernel/numbers/numbers.h"
#include "som/apply/classify.h"
#include "som/som_words.h"
#include "som/training/som_options.h"

namespace ril {

int cmd_somcl(const module_call &call, const command_args &a)
{
    // "-md" is read as text: whatever it holds counts as a code.
    som_distance distance;
    if (a.has("-md")) {
        distance.skip_missing = 1;
        distance.missing_code = static_cast<float>(read_double(a.text("-md")));
    }
    return classify_data_frame(call.root, a.text("-s"), a.text("-w"), a.text("-d"), a.text("-cout"), distance,
                               a.has("-top"));
}

int cmd_somtr(const module_call &call, const command_args &a)
{
    int code = run_somtr(call.root, a, call.reply);
    if (code != 0 || a.operation() == SOM_TRAIN_ONLY || !a.has("-cout"))
        return code;
    // The classification takes the map by "-sout" only, not by its default name.
    if (!a.has("-sout") || !a.has("-d"))
        return refuse_missing_option(ERR_BAD_PARAMETERS, a.word(), a.has("-sout") ? "-d" : "-sout");
    som_distance distance;
    if (a.has("-md")) {
        distance.skip_missing = 1;
        distance.missing_code = a.real("-md");
    }
    return classify_data_frame(call.root, a.text("-sout"), a.text("-w"), a.text("-d"), a.text("-cout"), distance,
                               a.has("-top"));
}

}  // namespace ril
