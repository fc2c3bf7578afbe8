// Runs one of the built executables in a fresh directory and captures what it prints.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qbtest {

struct RunResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;  // everything written to stdout, byte for byte
    std::string err;  // everything written to stderr (also passed on to the test's own)
    std::string log;  // the scripted frontend's LOG, when one was asked for
};

// A temporary directory that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (creating folders on the way) below the directory.
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// A temporary directory the process works in while the object lives; the directory it worked in
// before is the current one again before this one is removed.
class WorkDir : public TempDir {
public:
    WorkDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(path()); }
    ~WorkDir() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// Runs exe with the given arguments in dir; stdin is empty.
RunResult run_in(const std::filesystem::path& dir, const std::string& exe, const std::vector<std::string>& args = {});

// Runs the scripted frontend on a script text in dir, reading back its LOG; options go before
// the script and the LOG on its command line.
RunResult run_script(const TempDir& dir, const std::string& script_text, const std::vector<std::string>& options = {});

// The path of a built executable ("QB_SCRIPTED" or "QB_SDL"); the environment variable of
// that name overrides the one of this build.
std::string executable(const char* variable);

}  // namespace qbtest
