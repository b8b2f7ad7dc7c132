// A temporary directory for tests that read and write files; removed with
// everything in it when the object goes. With enter(), it is the process's
// working directory until then.
#pragma once

#include <string>

namespace ril {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    // The directory's absolute path, without a trailing "/".
    const std::string &path() const { return path_; }
    // path() + "/" + name.
    std::string file(const std::string &name) const;
    // Writes a file (directories on the way made); answers its path.
    std::string write(const std::string &name, const std::string &text) const;
    // Sets a file's modification time (seconds since the epoch).
    void set_mtime(const std::string &name, long seconds) const;
    // Makes it the working directory (the old one comes back on destruction).
    void enter();

private:
    std::string path_;
    std::string old_cwd_;
};

}  // namespace ril
