// Handlers of the model-evaluation words: options to work functions.
#include "kernel/interpreter/command_words.h"
#include "text/model_evaluation.h"

namespace ril {

// Each handler fetches its options by name, hands them with the call's root to one work function
// and returns that function's code unchanged. No handler checks a value or keeps state, so ranges
// and absent options are left to the work functions. Arguments are matched by position and
// neighbours often share a type, so a swapped pair would still compile; check the order against
// the declarations when changing one.
int cmd_complexity(const module_call &call, const command_args &a)
{
    return frame_complexity(call.root, a.text("-d"), a.text("-fout"), a.integer("-acc"));
}

int cmd_difference(const module_call &call, const command_args &a)
{
    return frame_difference(call.root, a.text("-p"), a.text("-q"), a.text("-fout"), a.integer("-acc"));
}

int cmd_viewpd(const module_call &call, const command_args &a)
{
    return view_map_model(call.root, a.text("-s"), a.text("-d"), a.text("-c"), a.text("-dhisto"),
                          a.text("-shisto"), a.text("-rhisto"));
}

int cmd_optacc(const module_call &call, const command_args &a)
{
    // Just the presence of -files and -cbook counts.
    return optimal_accuracy(call.root, a.text("-s"), a.text("-d"), a.text("-c"), a.text("-fout"),
                            a.integer("-acc"), a.has("-files"), a.has("-cbook"));
}

int cmd_kernel(const module_call &call, const command_args &a)
{
    return make_kernels(call.root, a.text("-d"), a.text("-dout"), a.integer("-nkern"));
}

int cmd_evalkern(const module_call &call, const command_args &a)
{
    return evaluate_kernels(call.root, a.text("-f"), a.text("-k"), a.text("-fout"));
}

// -cbook is read and has no effect.
int cmd_modelcomp(const module_call &call, const command_args &a)
{
    // Negated because the last parameter asks for real values, so they are the default without
    // -int.
    return compare_map_models(call.root, a.text("-s"), a.text("-d"), a.text("-c"), a.text("-pinf"),
                              a.text("-dout"), a.integer("-acc"), !a.has("-int"));
}

int cmd_nclosest(const module_call &call, const command_args &a)
{
    return closest_neurons(call.root, a.text("-s"), a.text("-w"), a.text("-d"), a.text("-cout"), a.text("-dout"),
                           a.integer("-l"), a.integer("-nn"));
}

}  // namespace ril
