// A name space for kernel tests: a root with "/sys" and "/macros", a print
// function that captures every printed text, and engine-wide state reset
// before and after each test so tests never depend on their order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ril.h"

namespace ril {

class KernelHost : public ::testing::Test {
public:
    // The capturing print function, installed by SetUp.
    static int capture_print(const char *text);

protected:
    void SetUp() override;
    void TearDown() override;

    // The host's cell: stays at the root.
    root_handle host() { return &root_cell_; }
    // The "/sys" cell that command modules get: follows the current directory.
    root_handle sys();
    name_entry *root_entry() const { return root_cell_; }
    // The entry at path from the host's cell, or null.
    name_entry *find(const char *path);
    // Whether path names an entry from "/sys".
    bool exists(const std::string &path);

    // Texts the print function received since the test began (or clear_printed).
    const std::vector<std::string> &printed() const;
    // All printed texts joined with "\n".
    std::string printed_text() const;
    void clear_printed();

    // What one command line did: its result, the texts it printed and the
    // values of its reply (each as RIL_print_ret_buffer hands them out).
    struct line_run {
        int result;
        std::vector<std::string> printed;
        std::vector<std::string> reply;
    };
    // Runs a line as a host does (execute_command on the host's cell, echo on).
    line_run run(const std::string &line, int echo_line = 1);
    // Runs several lines and answers every printed text and reply value in
    // order, reply values as "= value" and nonzero results as "rc N".
    std::string run_lines(const std::vector<std::string> &lines);
    // What a line printed, without the echo ("RIL> ...") of the lines it ran.
    std::vector<std::string> said(const std::string &line);

private:
    name_entry *root_cell_ = nullptr;
};

}  // namespace ril
