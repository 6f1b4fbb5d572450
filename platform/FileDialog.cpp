/*
 * Builds an argument vector for zenity, runs it as a child process and turns its exit status and
 * output into a result and a chosen line. Open and Choose differ in their arguments and both go
 * through RunZenity, which blocks until the child ends. The spawner is passed in, so the dialog
 * logic runs with any ProcessSpawner; the shorter Open supplies a PosixSpawner.
 */
#include "platform/FileDialog.h"

#include "platform/Cursor.h"
#include "platform/LastError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

bool PosixSpawner::Run(const std::vector<std::string>& arguments, std::string& output, int& status)
{
    output.clear();
    status = -1;
    if (arguments.empty())
        return false;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends close on exec, but the copy made by dup2 does not, so the child keeps the
    // pipe only as its standard output.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the strings' own storage, so the arguments must stay unchanged until the
    // spawn returns.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading: while it stays open, read would never
    // report the end of the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[4096];
    // The pipe is drained before waitpid, since a child that fills it would block in its write and
    // never exit. A read cut short by a signal is tried again.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int waitStatus = 0;
    // The program did start, so a failed wait still returns true, with status left at -1.
    while (waitpid(pid, &waitStatus, 0) < 0) {
        if (errno != EINTR)
            return true;
    }
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return true;
}

std::vector<std::string> FileDialog::Arguments(const Request& request)
{
    std::vector<std::string> arguments{"zenity", "--file-selection", "--title=Open"};
    if (!request.folder.empty()) {
        std::string folder = request.folder;
        // The closing slash marks the name as a folder to open in, not a file to preselect:
        // "/data/maps" becomes "--filename=/data/maps/".
        if (folder.back() != '/')
            folder += '/';
        arguments.push_back("--filename=" + folder);
    }
    if (!request.filterPattern.empty()) {
        // "*.*" means every file on Windows, also those without a dot.
        const std::string pattern = request.filterPattern == "*.*" ? "*" : request.filterPattern;
        arguments.push_back("--file-filter=" + request.filterDescription + " | " + pattern);
    }
    return arguments;
}

namespace {

// Runs zenity with the cursor shown; its chosen line, or why there is none.
FileDialog::Result RunZenity(const std::vector<std::string>& arguments, std::string& chosen, ProcessSpawner& spawner)
{
    chosen.clear();
    const bool cursorWasShown = Cursor::IsShown();
    Cursor::Show(true);
    std::string output;
    int status = -1;
    const bool started = spawner.Run(arguments, output, status);
    // Put back before the result is judged, so every outcome leaves the cursor as it was.
    Cursor::Show(cursorWasShown);
    // Status 0 is a choice and 1 a cancel. Anything else, such as the -1 of a child ended by a
    // signal, counts as no dialog.
    if (!started || (status != 0 && status != 1)) {
        LastError::SetWithText(started ? status : errno, "zenity could not show the file dialog");
        return FileDialog::Result::Unavailable;
    }
    if (status == 1)
        return FileDialog::Result::Cancelled;
    // Only line ends are cut, so spaces at the end of a file name survive.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    if (output.empty())
        return FileDialog::Result::Cancelled;
    chosen = output;
    return FileDialog::Result::Chosen;
}

} // namespace

FileDialog::Result FileDialog::Open(const Request& request, std::string& path, ProcessSpawner& spawner)
{
    return RunZenity(Arguments(request), path, spawner);
}

std::vector<std::string> FileDialog::ListArguments(const std::string& title, const std::vector<std::string>& names)
{
    std::vector<std::string> arguments{"zenity", "--list", "--title=" + title, "--column=File", "--width=600",
                                       "--height=500"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    return arguments;
}

FileDialog::Result FileDialog::Choose(const std::string& title, const std::vector<std::string>& names,
                                      std::string& chosen, ProcessSpawner& spawner)
{
    // zenity separates several chosen rows with "|"; only one is asked for.
    const Result result = RunZenity(ListArguments(title, names), chosen, spawner);
    // Without a bar, find gives npos and substr keeps the whole line.
    if (result == Result::Chosen)
        chosen = chosen.substr(0, chosen.find('|'));
    return result;
}

FileDialog::Result FileDialog::Open(const Request& request, std::string& path)
{
    PosixSpawner spawner;
    return Open(request, path, spawner);
}

} // namespace platform
