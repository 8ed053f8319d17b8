/*
 * Emulates ShellExecuteA's "open" on Linux. A Windows-style path is split on either separator, and
 * each part is matched against real folder entries, exact name first and then ignoring ASCII case;
 * the resolved program is then started by fork and execve. A double fork leaves nothing for the
 * caller to wait on, and a close-on-exec pipe reports whether execve worked, with its errno mapped
 * to shell.h's result codes.
 */
#include "shell.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

namespace {

// Only A to Z are folded, so bytes outside ASCII, such as UTF-8 letters, must match exactly.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

bool endsWithIgnoringCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && equalsIgnoringCase(s.substr(s.size() - tail.size()), tail);
}

// Either separator splits and empty parts are dropped: "/a//b/" gives "a" and "b", and a path of
// separators alone gives no parts.
std::vector<std::string> pathParts(const std::string& winPath) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : winPath) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The entry of `dir` called `name`, its letter case ignored when no entry has
// that exact name. Among several that differ only in case the first in byte
// order wins, so the choice never depends on the order the folder lists them.
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name,
                                     bool folderWanted) {
    std::error_code ec;
    auto fits = [&](const fs::path& p) {
        return folderWanted ? fs::is_directory(p, ec) : fs::exists(p, ec);
    };
    // directory_iterator never lists "." or "..", so they are looked up directly, and only as
    // folders.
    if (name == "." || name == "..") {
        if (fs::is_directory(dir / name, ec)) return name;
        return std::nullopt;
    }
    if (fits(dir / name)) return name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!equalsIgnoringCase(entry, name) || !fits(it->path())) continue;
        // When "Game.exe" and "GAME.EXE" are both present, "GAME.EXE" wins, as 'A' sorts before
        // 'a'.
        if (!best || entry < *best) best = entry;
    }
    return best;
}

// Errors with no counterpart give 0, which callers read as a failure, like every result of 32 or
// less.
int resultForErrno(int err) {
    switch (err) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return SE_ERR_ACCESSDENIED;
        case ENOEXEC:
        case ELIBBAD:
        case EISDIR:
            return ERROR_BAD_FORMAT;
        case ENOMEM:
        case EAGAIN:
        case E2BIG:
            return SE_ERR_OOM;
        default:
            return 0;
    }
}

// Writes all of an int to a pipe; only async-signal-safe calls, as it runs
// in a child of a process that has other threads.
void reportErrno(int fd, int err) {
    const char* p = reinterpret_cast<const char*>(&err);
    size_t left = sizeof err;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Starts the program as a grandchild, so nobody has to wait for it when it
// ends, and learns through a pipe whether exec worked: the pipe closes at a
// successful exec and carries errno otherwise.
int startDetached(const std::string& program) {
    int fds[2];
    // This is a close-on-exec pipe: a successful execve closes the grandchild's write end, so the
    // parent reads end of file.
    if (pipe2(fds, O_CLOEXEC) != 0) return resultForErrno(errno);

    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        const int err = errno;
        close(fds[0]);
        close(fds[1]);
        return resultForErrno(err);
    }
    if (child == 0) {
        close(fds[0]);
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            reportErrno(fds[1], errno);
            _exit(1);
        }
        // The middle child exits at once, so the grandchild is reparented to init and the parent's
        // waitpid returns without waiting for the game.
        if (grandchild > 0) _exit(0);
        // The game gets a clean start: no blocked or ignored signals and none
        // of the launcher's open files.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGCHLD, SIG_DFL);
        // Descriptors from 3 up are only marked close-on-exec, not closed, so fds[1] stays open to
        // report an execve failure.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execve(program.c_str(), argv, environ);
        reportErrno(fds[1], errno);
        _exit(127);
    }

    // The parent drops its own write end, or the read below would never see end of file.
    close(fds[1]);
    int status = 0;
    // Reaps the middle child, retrying when a signal interrupts; its exit status is not used.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    size_t got = 0;
    char* p = reinterpret_cast<char*>(&err);
    while (got < sizeof err) {
        ssize_t n = read(fds[0], p + got, sizeof err - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fds[0]);
    // A whole int is an errno from fork or execve; end of file before that means execve succeeded.
    if (got == sizeof err) return resultForErrno(err);
    return kShellStarted;
}

}  // namespace

std::variant<std::string, int> resolveWindowsPath(const std::string& winPath) {
    const std::vector<std::string> parts = pathParts(winPath);
    if (parts.empty()) return static_cast<int>(ERROR_FILE_NOT_FOUND);
    // Only a leading separator makes the path absolute; "C:\x" looks for a folder named "C:" under
    // the current directory.
    const bool absolute = winPath.front() == '\\' || winPath.front() == '/';
    fs::path here = absolute ? fs::path("/") : fs::path(".");
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto folder = findEntry(here, parts[i], true);
        if (!folder) return static_cast<int>(ERROR_PATH_NOT_FOUND);
        here /= *folder;
    }
    const std::string& name = parts.back();
    auto found = findEntry(here, name, false);
    // ".exe" is dropped only when the full name is missing, so "VINDREL.EXE" finds "vindrel"; the
    // size check keeps a bare ".exe" from becoming an empty name.
    if (!found && endsWithIgnoringCase(name, ".exe") && name.size() > 4)
        found = findEntry(here, name.substr(0, name.size() - 4), false);
    if (!found) return static_cast<int>(ERROR_FILE_NOT_FOUND);
    here /= *found;
    std::string result = here.string();
    // Relative results lose the "./" prefix: "a\B.EXE" resolving to a/b gives "a/b".
    if (!absolute && result.rfind("./", 0) == 0) result.erase(0, 2);
    return result;
}

int startProgram(const std::string& path) {
    std::error_code ec;
    // Directories are refused first because access with X_OK also succeeds on a searchable folder.
    if (fs::is_directory(path, ec)) return ERROR_BAD_FORMAT;
    if (access(path.c_str(), X_OK) != 0) return resultForErrno(errno);
    return startDetached(path);
}

intptr_t ShellExecuteA(void* /*hwnd*/, const char* operation, const char* file,
                       const char* parameters, const char* directory, int /*showCmd*/) {
    // A null verb counts as "open"; another verb, or any non-empty parameters or directory, gives
    // SE_ERR_NOASSOC.
    if (operation && !equalsIgnoringCase(operation, "open")) return SE_ERR_NOASSOC;
    if ((parameters && *parameters) || (directory && *directory)) return SE_ERR_NOASSOC;
    if (!file) return ERROR_FILE_NOT_FOUND;

    auto resolved = resolveWindowsPath(file);
    if (const int* code = std::get_if<int>(&resolved)) return *code;
    const std::string& program = std::get<std::string>(resolved);

    std::error_code ec;
    if (fs::is_directory(program, ec)) return ERROR_BAD_FORMAT;
    if (access(program.c_str(), X_OK) != 0) return resultForErrno(errno);
    return startDetached(program);
}

}  // namespace platform
