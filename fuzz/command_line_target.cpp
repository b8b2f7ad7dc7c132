// Single command lines through the executor (substitution, tokens,
// expressions, every module of the chain) after a fixed prelude that loads a
// data frame "survey", a map "m" and a matrix "S". Lines that could leave the
// scratch folder, change directory or loop for as long as they are told to
// are skipped: those are the user's to ask for, not faults. So are options
// given a count of a million or more that still fits an int ("sammon ...
// -imax 20005000" iterates that often); counts past an int stay in, since
// the option reader must refuse them at once.
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

#include "fuzz_host.h"

namespace {

const char survey_file[] =
    "ril_data\n"
    "name: survey\n"
    "date: Mon Dec 14 09:23:14 2026\n"
    "\n"
    "filetype: 1\n"
    "contents: 100\n"
    "delimitter: 9\n"
    "records: 12\n"
    "fields: 3\n"
    "field_info\n"
    "101 1 age 1.000000 0.000000\n"
    "101 2 income 1.000000 0.000000\n"
    "101 2 score 1.000000 0.000000\n"
    "end_of_hdr\n"
    "23\t1200.500000\t0.100000\t\n"
    "25\t1300.000000\t0.200000\t\n"
    "31\t2100.000000\t0.400000\t\n"
    "35\t2500.500000\t0.500000\t\n"
    "41\t3000.000000\t0.600000\t\n"
    "44\t3100.000000\t0.700000\t\n"
    "52\t3900.000000\t0.800000\t\n"
    "55\t4200.500000\t0.900000\t\n"
    "61\t4000.000000\t0.950000\t\n"
    "63\t-999.000000\t0.850000\t\n"
    "70\t2000.000000\t0.300000\t\n"
    "72\t1900.000000\t-999.000000\t\n";

const char map_file[] =
    "ril_som\n"
    "somname: m\n"
    "nodes: 21\n"
    "layers: 3\n"
    "weights: 2\n"
    "dimension: 2\n"
    "begin_weight_info\n"
    "0 x\n"
    "1 y\n"
    "end_of_weight_info\n"
    "neurons:\n"
    "neuron: 0 0 0.500000 0.500000\n"
    "neuron: 1 1 0.250000 0.250000\n"
    "neuron: 2 1 0.750000 0.250000\n"
    "neuron: 3 1 0.250000 0.750000\n"
    "neuron: 4 1 0.750000 0.750000\n"
    "neuron: 5 2 0.085000 0.085000\n"
    "neuron: 6 2 0.375000 0.145000\n"
    "neuron: 7 2 0.165000 0.355000\n"
    "neuron: 8 2 0.355000 0.415000\n"
    "neuron: 9 2 0.645000 0.125000\n"
    "neuron: 10 2 0.835000 0.085000\n"
    "neuron: 11 2 0.625000 0.395000\n"
    "neuron: 12 2 0.915000 0.355000\n"
    "neuron: 13 2 0.105000 0.665000\n"
    "neuron: 14 2 0.395000 0.625000\n"
    "neuron: 15 2 0.085000 0.835000\n"
    "neuron: 16 2 0.375000 0.895000\n"
    "neuron: 17 2 0.665000 0.605000\n"
    "neuron: 18 2 0.855000 0.665000\n"
    "neuron: 19 2 0.645000 0.875000\n"
    "neuron: 20 2 0.835000 0.835000\n"
    "end_of_neurons\n"
    "end_of_ril_som\n";

const char matrix_file[] =
    "ril_matrix\n"
    "name: S\n"
    "type: 2\n"
    "ndims: 2\n"
    "dimensions: 3 3\n"
    " 4 2 0.5\n"
    " 2 3 0.25\n"
    " 0.5 0.25 2\n";

const char *const prelude[] = {
    "load survey.dat",
    "load m.som -n m",
    "loadm -in S.txt -out S",
};

// cwd changes the process's directory; while loops as long as it is told.
const char *const skipped_words[] = {"cwd", "while"};

bool names_a_skipped_word(const std::string &line)
{
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
        std::string bare;
        for (char c : token)
            if (c != '"' && c != '\'')
                bare += c;
        for (const char *word : skipped_words)
            if (bare == word)
                return true;
    }
    return false;
}

bool is_option(const std::string &token)
{
    return token.size() > 1 && token[0] == '-' && std::isalpha(static_cast<unsigned char>(token[1]));
}

bool is_large_int_count(const std::string &token)
{
    if (token.empty() || token.size() > 10 ||
        token.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long value = std::stoll(token);
    return value >= 1000000 && value <= 2147483647;
}

bool types_a_large_count(const std::string &line)
{
    std::istringstream tokens(line);
    std::string previous, token;
    while (tokens >> token) {
        if (is_option(previous) && is_large_int_count(token))
            return true;
        previous = token;
    }
    return false;
}

void write_text(const char *name, const char *text)
{
    ril::fuzz::write_scratch_file(name, reinterpret_cast<const uint8_t *>(text), std::strlen(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    std::string line(reinterpret_cast<const char *>(data), size);
    if (size > 4096 || !stays_in_scratch_folder(line) || names_a_skipped_word(line) ||
        types_a_large_count(line))
        return 0;
    enter_scratch_folder();
    write_text("survey.dat", survey_file);
    write_text("m.som", map_file);
    write_text("S.txt", matrix_file);
    {
        engine_session engine;
        for (const char *step : prelude)
            if (engine.run(step) != 0)
                __builtin_trap();  // the prelude itself must load
        engine.run(line);
    }
    clear_scratch_folder();
    return 0;
}
