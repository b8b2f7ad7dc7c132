// The program's own windows (print, about, help) for a test: made as the
// program makes them at its start, deleted with the object.
#pragma once

class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;
};
