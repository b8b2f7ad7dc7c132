// Every command word of the engine, read from the modules' own word tables:
// for the checks that walk all words (a help section per word, ...). A module
// that gets a word table lists it in word_catalogue.cpp beside its chain slot.
#pragma once

#include <vector>

#include "kernel/interpreter/command_words.h"
#include "methods/family/method_family.h"

namespace ril {

struct catalogued_word {
    const char *module;          // the chain slot's module name ("data", "method", ...)
    const char *word;
    const command_word *row;     // the row of a kernel-form table; null in the method family
    const method_word *method;   // the row of a method-family word; null elsewhere
};

// The words of the kernel-form tables in chain order, then the method
// family's; each table's rows in their own order.
std::vector<catalogued_word> catalogue_command_words();

// Whether the chain slot's module has its words in the catalogue.
bool module_is_catalogued(const char *module);

}  // namespace ril
