#pragma once
// ShellExecuteA: how the launcher starts a game. The launcher passes the verb
// "OPEN" and a Windows-style path ("<folder>\VINDO\VINDREL.EXE"), no
// parameters and no working directory, and relies on the result alone:
// above 32 the program was started, 32 or less it was not.
//
// Here the path is resolved on this system: both separators are accepted,
// each part is matched ignoring letter case as Windows does, and a name ending
// in ".EXE" is also found without that extension. The program is started
// directly (never through a shell) as a process of its own, in the caller's
// current directory, with no arguments, and is never waited for.

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// Results of ShellExecuteA, as Windows gives them.
enum ShellResult : int {
    // 0: out of memory or resources
    ERROR_FILE_NOT_FOUND = 2,  // the file is not there
    ERROR_PATH_NOT_FOUND = 3,  // a folder of the path is not there
    SE_ERR_ACCESSDENIED = 5,   // the file may not be run
    SE_ERR_OOM = 8,            // not enough memory
    ERROR_BAD_FORMAT = 11,     // the file is not a program
    SE_ERR_NOASSOC = 31,       // nothing to do that with
    kShellStarted = 42,        // any value above 32 means success
};

constexpr int SW_SHOWNORMAL = 1;

// Starts `file` with the verb "OPEN" (letter case ignored; a null verb means
// the same). Parameters and a working directory are not supported: the
// launcher passes neither, and asking for them gives SE_ERR_NOASSOC.
intptr_t ShellExecuteA(void* hwnd, const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCmd);

// The file a Windows-style path names on this system, or the ShellExecuteA
// error code when no such file exists (ERROR_PATH_NOT_FOUND for a missing
// folder, ERROR_FILE_NOT_FOUND for a missing file).
std::variant<std::string, int> resolveWindowsPath(const std::string& winPath);

// Starts the program at `path` (no shell, no arguments) as a process of its
// own that is never waited for; kShellStarted, or the code above for why not.
int startProgram(const std::string& path);

}  // namespace platform
