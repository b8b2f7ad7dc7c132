// Options of the training words "som", "somtr" and "mdsomtr": the options
// they all read, those of "som" and "somtr", their defaults, the usage text,
// and the training driver.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

struct som_record;
struct som_training_state;

// Training modes: the value of the mode words, and help.
constexpr int SOM_MODE_ALL = 0;
constexpr int SOM_MODE_BUILD = 1;
constexpr int SOM_MODE_TRAIN = 2;
constexpr int SOM_MODE_HELP = 3;

// Names given to the training are at most this long (-910 beyond).
constexpr int som_max_name_length = 79;

// How the training words read their lines: a token that is no option and a
// name over som_max_name_length characters give -910, a missing or malformed
// value -3; "-h" ends the line. Nothing is required: the defaults are those of
// set_som_defaults, so the numbers below carry none of their own.
constexpr option_policy training_policy = [] {
    option_policy p;
    p.unknown_code = ERR_SOM_PARSER;
    p.max_path_length = som_max_name_length;
    p.long_path_code = ERR_SOM_PARSER;
    return p;
}();

// The options every training word reads. The mode words share one value,
// read as a.integer("build"); the last one given counts.
inline constexpr option_spec shared_training_options[] = {
    opt_flag("build", SOM_MODE_BUILD, SOM_MODE_ALL),
    opt_flag_into("train", SOM_MODE_TRAIN, "build"),
    opt_flag_into("all", SOM_MODE_ALL, "build"),
    opt_int("-l", 0),
    opt_int("-t", 0),
    opt_int("-D", 0),
    opt_float("-wght", 0),
    opt_float("-c", 0),
    opt_int("-m", 0),
    opt_int("-f", 0),
    opt_int("-r", 0),
    opt_path("-d"),
    opt_path("-sout"),
    opt_stop_flag("-h"),
};

// The options of "som" and "somtr" beside the shared ones. "-cout", "-w" and
// "-top" (and "-sout", "-d", "-md") also serve the classification of "somtr".
inline constexpr option_spec som_own_options[] = {
    opt_float("-s1", 0),   opt_float("-s2", 0),    opt_float("-s3", 0), opt_float("-cut", 0),
    opt_float("-smooth", 0), opt_int("-varq", 0),  opt_flag("-L"),      opt_flag("-F"),
    opt_int("-stop", 0),   opt_flag("-oimp"),      opt_flag("-wV"),     opt_flag("-wI"),
    opt_flag("-wE"),       opt_flag("-tc"),        opt_flag("-H"),      opt_int("-lim", 0),
    opt_flag("-clonly"),   opt_flag("-class"),     opt_path("-cliout"), opt_path("-edata"),
    opt_path("-staout"),   opt_path("-fstat"),     opt_path("-icout"),  opt_path("-edout"),
    opt_path("-eiout"),    opt_path("-eref"),      opt_path("-vout"),   opt_path("-sw"),
    opt_float("-md", 0),   opt_float("-ed", 0),    opt_text("-cout"),   opt_text("-w"),
    opt_flag("-top"),
};

// A training word's option list: the shared options, then its own.
template <size_t N>
struct training_option_list {
    option_spec items[N];
};

template <size_t S, size_t O>
constexpr training_option_list<S + O> training_options_with(const option_spec (&shared)[S],
                                                            const option_spec (&own)[O])
{
    training_option_list<S + O> list{};
    for (size_t i = 0; i < S; i++)
        list.items[i] = shared[i];
    for (size_t i = 0; i < O; i++)
        list.items[S + i] = own[i];
    return list;
}

inline constexpr auto som_training_options = training_options_with(shared_training_options, som_own_options);

// Writes the defaults of the training state and, when it has one, of its
// options record. The only place the defaults live.
void set_som_defaults(som_training_state *state);

// SOM_MODE_HELP after "-h", else the mode the mode words chose.
int training_mode(const command_args &a);

// The shared options given on the line into the training state; "-sout"
// into map_name.
void set_shared_training_options(const command_args &a, som_training_state &state, std::string &map_name);

// Every option of "som" and "somtr" given on the line into the training
// state and its options record; "-sout" into map_name.
void set_som_training_options(const command_args &a, som_training_state &state, std::string &map_name);

// The usage text of "som -h" and "somtr -h" into the reply. 0 or -2.
int put_som_usage(ret_buffer **reply);

// A new map record with a training state holding the defaults, and with an
// options record when `with_options` ("som", "somtr"). Null when memory runs
// out.
std::unique_ptr<som_record> new_training_record(bool with_options);

// Makes the map entry `map_name` for the record, which from then on owns it
// (`owned` lets go); on failure `owned` keeps it. insert_struct's codes.
int insert_map_entry(root_handle root, const std::string &map_name, std::unique_ptr<som_record> &owned);

// The map's shape in the training state: 1 or more layers, a dimension from
// 1 to lattice_max_dim, a known topology, and a tree whose numbering fits in
// 32 bits. 0 or -3, with the detail line of the option the training `word`
// read.
int check_map_shape(const som_training_state &state, const char *word);
// An epoch limit (-m) of 0 or more. 0 or -3 with its detail line.
int check_epoch_limit(const som_training_state &state, const char *word);
// "train" alone: -910 with the detail line that says what it needs.
int refuse_train_alone(const char *word);

// What a training needs before its map entry and tree are made: the data
// frame (when `needs_data`; a tree built alone needs none) and the memory of
// the tree with a vector of the frame's width per neuron. So a missing name
// or a size beyond the machine answers at once (its lookup code, or -2) and
// leaves the name space as it was.
int check_before_building(root_handle root, const som_training_state &state, bool needs_data);

// Builds the training state's tree for a new map record and gives the record
// the numbering and shape from it. 0, or the codes of tssom_build_tree (-905
// also when memory runs out).
int build_map_tree(som_record *record);

// The end of every training: frees the neurons' mean sums, writes the weight
// frame "<map_name>_W" and gives the record the trained map's shape and data
// width. 0 or an error code.
int store_trained_map(root_handle root, som_record *record, const std::string &map_name);

// The driver of "som" and "somtr" on the options of their line: the usage
// text with "-h"; else makes the map entry, builds the tree, copies the data
// and trains. 0 or an error code.
int run_somtr(root_handle root, const command_args &a, ret_buffer **reply);

// Ends a training whose layers are all trained ("som" without "-stop", and
// "somcont"): the spreads, editing and imputation outputs chosen at training
// time, the weight frame "<map_name>_W", the record's counts; then the tree's
// work and the training's copies are released. 0 or an error code.
int finish_som_training(root_handle root, som_record *record, const std::string &map_name);

}  // namespace ril
