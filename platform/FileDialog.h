#pragma once
#include <string>
#include <vector>

namespace platform {

// Starts a program from an argument vector (never through a shell) and
// collects what it writes to standard output.
class ProcessSpawner {
public:
    virtual ~ProcessSpawner() = default;
    // False when the program could not be started; otherwise its output and
    // exit status (-1 when it did not exit normally).
    virtual bool Run(const std::vector<std::string>& arguments, std::string& output, int& status) = 0;
};

// posix_spawnp with the program's standard output on a pipe.
class PosixSpawner final : public ProcessSpawner {
public:
    bool Run(const std::vector<std::string>& arguments, std::string& output, int& status) override;
};

// The system's file-open dialog (GetOpenFileNameA): zenity's file selection.
class FileDialog {
public:
    enum class Result { Chosen, Cancelled, Unavailable };
    struct Request {
        std::string filterDescription;  // "Hierarchy Files (*.hi)"
        std::string filterPattern;      // "*.hi"
        std::string defaultExtension;   // "hi", or empty
        std::string folder;             // where the dialog opens
    };

    // Blocks until the user chose or cancelled; shows the cursor meanwhile.
    static Result Open(const Request& request, std::string& path, ProcessSpawner& spawner);
    static Result Open(const Request& request, std::string& path);
    // The argument vector given to zenity.
    static std::vector<std::string> Arguments(const Request& request);

    // A choice among names that need not be files on the disk (the entries
    // of a content package): zenity's list, one name a row.
    static Result Choose(const std::string& title, const std::vector<std::string>& names, std::string& chosen,
                         ProcessSpawner& spawner);
    static std::vector<std::string> ListArguments(const std::string& title, const std::vector<std::string>& names);
};

} // namespace platform
