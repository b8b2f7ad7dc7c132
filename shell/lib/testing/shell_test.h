// The fixture of the shell's tests: a fresh engine binding, and the
// desktop's hooks replaced by records (boxes shown, quits asked for, a
// scripted clock, an in-memory clipboard, save dialogs that answer at once).
#pragma once

#include "core/shell_hooks.h"

#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

// Forgets everything the binding holds: root, lists, flags, paths and
// tool windows; the engine itself is not called.
void ResetEngineBinding();

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Message boxes shown, as title and text.
    std::vector<std::pair<QString, QString>> boxes;
    int quits = 0;
    // Readings the clock gives, in milliseconds; 0 once they are used up.
    std::deque<qint64> clockReadings;
    // What the clipboard holds; nothing when it offers no text.
    std::optional<QString> clipboard;
    // Filters of the save dialogs asked for, and the file each one answers
    // (empty: cancelled).
    std::vector<QString> saveFilters;
    QString saveAnswer;

private:
    ShellHooks FSavedHooks;
};
