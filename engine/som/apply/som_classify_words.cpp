// The classification words: "somcl", and "somtr", which trains and then
// classifies with "-cout".
#include <string>

#include "kernel/interpreter/tokens.h"
#include "som/apply/classify.h"
#include "som/training/som_options.h"
#include "som/som_word_options.h"
#include "som/som_words.h"

namespace ril {

namespace {

enum somcl_option { CL_S, CL_W, CL_D, CL_MD, CL_COUT, CL_TOP, CL_COUNT };
const som_option_entry somcl_options[CL_COUNT] = {
    {"-s", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-w", SOM_OPTION_TEXT}, {"-d", SOM_OPTION_TEXT, SOM_REQUIRED},
    {"-md", SOM_OPTION_TEXT}, {"-cout", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-top", SOM_OPTION_FLAG},
};

}  // namespace

int somcl_word(root_handle root, ret_buffer **)
{
    som_option_values v;
    int code = read_som_word_options(somcl_options, CL_COUNT, v);
    if (code != 0)
        return code;
    return cmd_somcl(root, v.value(CL_S), v.value(CL_W), v.value(CL_D), v.value(CL_COUT), v.value(CL_MD),
                     v.has(CL_TOP));
}

int somtr_word(root_handle root, ret_buffer **reply)
{
    int code = run_somtr(root, reply);
    if (code != 0)
        return code;

    // A second reading, for the classification's options only.
    first_token();
    som_option_values v;
    v.given.assign(CL_COUNT, 0);
    v.text.assign(CL_COUNT, std::string());
    for (const char *token = next_token(); token; token = next_token()) {
        int option = -1;
        const std::string word = token;
        if (word == "-sout")
            option = CL_S;
        else if (word == "-w")
            option = CL_W;
        else if (word == "-d")
            option = CL_D;
        else if (word == "-md")
            option = CL_MD;
        else if (word == "-cout")
            option = CL_COUT;
        if (word == "-top")
            v.given[CL_TOP] = 1;
        if (option < 0)
            continue;
        const char *value = next_token();
        if (!value)
            return ERR_BAD_PARAMETERS;
        v.given[static_cast<size_t>(option)] = 1;
        v.text[static_cast<size_t>(option)] = value;
    }
    if (!v.has(CL_COUT))
        return 0;
    if (!v.has(CL_S) || !v.has(CL_D))
        return ERR_BAD_PARAMETERS;
    return cmd_somcl(root, v.value(CL_S), v.value(CL_W), v.value(CL_D), v.value(CL_COUT), v.value(CL_MD),
                     v.has(CL_TOP));
}

}  // namespace ril
