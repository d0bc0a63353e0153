/*
 * Gives the rest of the program one set of calls for paths, folders, starting programs and loading
 * shared libraries, with a Windows branch and a POSIX branch chosen at compile time. On Windows,
 * 8-bit path text goes through the ANSI code page: WideFromAnsi and NativePath widen it, and
 * PathText narrows a path back, using the short name when a character cannot be spelled.
 * StartProgram hands the command to the shell's open verb on Windows. On POSIX it finds the
 * executable (as given, on PATH, or through wine), splits the parameters with SplitParameters and
 * builds argv and the environment before forking, then learns of a failed exec through a
 * close-on-exec pipe. SharedLibrary wraps LoadLibrary or dlopen and frees the handle when it is
 * destroyed.
 */
#include "common/platform.hpp"

#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
// The inherited environment, which EnvironmentWith copies for a started program.
extern char** environ;
#endif

namespace quorvel {

namespace fs = std::filesystem;

char PathSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

bool IsPathSeparator(char c) {
#ifdef _WIN32
    // Windows takes either slash, and FolderOf and FileNameOf split on the same pair.
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

#ifdef _WIN32
std::wstring WideFromAnsi(const std::string& text) {
    // MultiByteToWideChar counts in int, so a text longer than INT_MAX gives an empty result
    // rather than a truncated one, as do empty input and a text the code page refuses.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call passes no buffer and returns the number of wide characters needed; the second
    // fills a string of exactly that size.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), n);
    return wide;
}

namespace {

// The text of a wide string in the ANSI code page; *lossy tells whether a
// character had no spelling there.
std::string AnsiFromWide(const std::wstring& wide, bool* lossy) {
    *lossy = false;
    if (wide.empty()) return std::string();
    // A UTF-8 code page spells everything, and refuses the lossy-check flags.
    bool utf8 = GetACP() == CP_UTF8;
    // WC_NO_BEST_FIT_CHARS stops the conversion from putting a look-alike in place of a character,
    // so an unspellable one becomes the default character and sets usedDefault.
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* check = utf8 ? nullptr : &usedDefault;
    int size = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, check);
    // A failed size query leaves the text empty, and that is then reported as lossy.
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, flags, wide.data(), size, text.data(), n, nullptr, check);
    *lossy = n <= 0 || usedDefault;
    return text;
}

}  // namespace

std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(WideFromAnsi(path)); }

// Tries the ANSI spelling first and asks for the short 8.3 name only when that loses characters;
// when there is no short name, or it too is lossy, the lossy long text is returned.
std::string PathText(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    bool lossy = false;
    std::string text = AnsiFromWide(wide, &lossy);
    if (!lossy) return text;
    // Called without a buffer, it returns the size needed including the null; 0 means no short
    // name could be had.
    DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (n == 0) return text;
    std::wstring shortPath(n, L'\0');
    n = GetShortPathNameW(wide.c_str(), shortPath.data(), n);
    // On success the count excludes the null and so is below the buffer size; a larger value is a
    // new required size, meaning the name changed between the two calls.
    if (n == 0 || n >= shortPath.size()) return text;
    shortPath.resize(n);
    std::string shortText = AnsiFromWide(shortPath, &lossy);
    return lossy ? text : shortText;
}

// Goes ANSI to wide to UTF-8; when either step yields nothing, the bytes come back unchanged, so
// empty input stays empty.
std::string Utf8FromSystemText(const std::string& text) {
    const std::wstring wide = WideFromAnsi(text);
    if (wide.empty()) return text;
    const int size = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return text;
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}
#else
std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(path); }

std::string Utf8FromSystemText(const std::string& text) { return text; }

std::string PathText(const std::filesystem::path& path) { return path.string(); }
#endif

std::string WithTrailingSeparator(std::string s) {
    // On Windows a text ending in '/' already counts, so "C:/x/" is returned as it is.
    if (s.empty() || !IsPathSeparator(s.back())) s += PathSeparator();
    return s;
}

std::string TemporaryFolder() {
#ifdef _WIN32
    wchar_t buf[MAX_PATH + 1];
    // GetTempPathW returns the length without the null when it fits, or the size needed when it
    // does not, so anything above MAX_PATH means the buffer was too small and the fixed folder is
    // used.
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    if (n == 0 || n > MAX_PATH) return "C:\\Temp\\";
    return WithTrailingSeparator(PathText(fs::path(std::wstring(buf, n))));
#else
    std::error_code ec;
    auto p = fs::temp_directory_path(ec);
    // When the standard library names no temporary folder, "/tmp/" is used.
    if (ec) return WithTrailingSeparator(std::string(1, PathSeparator()) + "tmp");
    return WithTrailingSeparator(p.string());
#endif
}

std::string ProgramFolder() {
#ifdef _WIN32
    std::wstring buf(MAX_PATH, L'\0');
    DWORD n = 0;
    // A truncated name makes GetModuleFileNameW return the full buffer size, so the buffer doubles
    // (260, 520, 1040 and on) until the result is shorter; a failure returns 0, which leaves an
    // empty path and so just a separator.
    while ((n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()))) == buf.size())
        buf.resize(buf.size() * 2);
    buf.resize(n);
    return WithTrailingSeparator(PathText(fs::path(buf).parent_path()));
#else
    std::error_code ec;
    // /proc/self/exe is the kernel's link to the running executable; when it cannot be read, the
    // current working folder is used instead.
    auto p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return WithTrailingSeparator(fs::current_path(ec).string());
    return WithTrailingSeparator(p.parent_path().string());
#endif
}

// Splits at the last separator, keeping the root when that separator is at position 0: "/a" gives
// "/", "a/b" gives "a", and "name" gives an empty text.
std::string FolderOf(const std::string& path) {
    auto pos = path.find_last_of(PathSeparator() == '\\' ? "\\/" : "/");
    if (pos == std::string::npos) return std::string();
    if (pos == 0) return path.substr(0, 1);
    return path.substr(0, pos);
}

// Gives everything after the last separator, so "a/b/" gives an empty name and "name" gives
// "name".
std::string FileNameOf(const std::string& path) {
    auto pos = path.find_last_of(PathSeparator() == '\\' ? "\\/" : "/");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string TolvaneLibraryFileName() {
#ifdef _WIN32
    return "Tolvane.dll";
#elif defined(__APPLE__)
    return "Tolvane.dylib";
#else
    return "Tolvane.so";
#endif
}

std::string UserConfigFolder() {
#ifdef _WIN32
    const char* appData = std::getenv("APPDATA");
    // An unset or empty APPDATA gives an empty text.
    return appData && *appData ? WithTrailingSeparator(appData) : std::string();
#else
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; a relative one falls through to $HOME/.config.
    if (xdg && xdg[0] == '/') return WithTrailingSeparator(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home) return WithTrailingSeparator(WithTrailingSeparator(home) + ".config");
    return std::string();
#endif
}

bool FolderIsWritable(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(NativePath(folder), ec)) return false;
#ifdef _WIN32
    // Rights under Windows are more than the read-only flag: try it.
    std::string probe = WithTrailingSeparator(folder) + "Quorvel-" + std::to_string(GetCurrentProcessId()) + ".probe";
    // CREATE_NEW with a name that includes the process id never opens an existing file, and
    // FILE_FLAG_DELETE_ON_CLOSE removes the probe when the handle closes.
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
#else
    // Creating a file in a folder needs both write and search rights on it; access checks them for
    // the real user id.
    return access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

std::vector<std::string> DriveRoots() {
#ifdef _WIN32
    std::vector<std::string> roots;
    char buf[512];
    // The buffer receives each root null-terminated, one after another, with an extra null at the
    // end; the result is that length without the final null, or the size needed when it is larger
    // than the buffer.
    DWORD n = GetLogicalDriveStringsA(sizeof buf, buf);
    if (n == 0 || n > sizeof buf) return {"C:\\"};
    // Steps past each root and its null until the empty string that ends the list.
    for (const char* p = buf; *p; p += std::strlen(p) + 1) roots.emplace_back(p);
    return roots;
#else
    return {"/"};
#endif
}

std::string SystemErrorText(int errorNumber) { return std::generic_category().message(errorNumber); }

// Example: a "b c" d\"e "" gives a, b c, d"e and an empty argument. A quote toggles even inside an
// argument, so x"y z"w gives the one argument xy zw.
std::vector<std::string> SplitParameters(const std::string& parameters) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        char c = parameters[i];
        if (c == '\\' && i + 1 < parameters.size() && parameters[i + 1] == '"') {
            current += '"';
            inArgument = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            // Setting inArgument here is what makes "" yield an empty argument instead of nothing.
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote runs to the end: "a b gives the one argument a b.
    if (inArgument) args.push_back(current);
    return args;
}

std::optional<std::string> FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
#ifdef _WIN32
    const char listSeparator = ';';
#else
    const char listSeparator = ':';
#endif
    std::string list = path;
    std::size_t start = 0;
    // The `<=` lets a trailing separator yield one last empty entry, which is skipped; start then
    // passes the end and the loop stops.
    while (start <= list.size()) {
        std::size_t end = list.find(listSeparator, start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        // Empty entries, as in "a::b", are skipped rather than taken as the current folder.
        if (!folder.empty()) {
            std::string candidate = WithTrailingSeparator(folder) + name;
            std::error_code ec;
#ifdef _WIN32
            // On Windows a regular file under that exact name is enough; no extension is added to
            // the name.
            if (fs::is_regular_file(NativePath(candidate), ec)) return candidate;
#else
            // On POSIX the file must also be executable for this user.
            if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
#endif
        }
        start = end + 1;
    }
    return std::nullopt;
}

#ifdef _WIN32

namespace {

// What the shell's "open" verb means by its small error numbers.
std::string ShellExecuteReason(INT_PTR code) {
    switch (code) {
        // A result of 0 gets the same text as SE_ERR_OOM.
        case 0:
        case SE_ERR_OOM: return "the system is out of memory";
        case ERROR_FILE_NOT_FOUND: return "the program file was not found";
        case ERROR_PATH_NOT_FOUND: return "the program's folder was not found";
        case ERROR_BAD_FORMAT: return "the file is not a program Windows can run";
        case SE_ERR_ACCESSDENIED: return "access was denied";
        case SE_ERR_NOASSOC: return "no program is associated with the file";
        default: return "the system refused it (error " + std::to_string(code) + ")";
    }
}

}  // namespace

StartResult StartProgram(const ProgramStart& start) {
    std::error_code ec;
    if (start.program.empty()) return {false, "no program is named"};
    if (!start.workingDir.empty() && !fs::is_directory(NativePath(start.workingDir), ec))
        return {false, "its working folder " + start.workingDir + " does not exist"};
    // The simulators and the editor need no environment of their own here.
    auto r = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", start.program.c_str(),
                                                     start.parameters.empty() ? nullptr : start.parameters.c_str(),
                                                     start.workingDir.empty() ? nullptr : start.workingDir.c_str(),
                                                     SW_SHOWNORMAL));
    // ShellExecute returns a value above 32 on success; 32 or below is one of the error codes
    // named in ShellExecuteReason.
    if (r > 32) return {true, {}};
    return {false, ShellExecuteReason(r)};
}

bool OpenableExclusively(const std::string& path) {
    // Share mode 0 makes the open fail while any other handle to the file is open; the handle is
    // closed again at once.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// A failed load leaves the handle null; Loaded then reports false and Symbol returns null.
SharedLibrary::SharedLibrary(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {}

SharedLibrary::~SharedLibrary() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

namespace {

bool EndsWithExe(const std::string& program) {
    if (program.size() < 4) return false;
    // Compares the last four characters without regard to case, so "SETUP.EXE" counts; tolower
    // gets unsigned char values, as its domain requires.
    std::string tail = program.substr(program.size() - 4);
    for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".exe";
}

bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// The inherited environment with the given variables set.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : extra)
            if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
        if (!replaced) env.push_back(std::move(entry));
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

// The pointers point into the texts' own buffers, so texts must outlive the result and stay
// unchanged; the trailing null ends the list as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (auto& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

void ReportErrno(int fd) {
    int e = errno;
    // Writes errno as sizeof(int) raw bytes for the parent to read back into an int; write is the
    // only call, so it may run between fork and exec.
    ssize_t ignored = write(fd, &e, sizeof e);
    (void)ignored;
}

}  // namespace

StartResult StartProgram(const ProgramStart& start) {
    if (start.program.empty()) return {false, "no program is named"};
    std::error_code ec;
    if (!start.workingDir.empty() && !fs::is_directory(start.workingDir, ec))
        return {false, "its working folder " + start.workingDir + " does not exist"};

    std::vector<std::string> argv;
    std::string executable;
    if (EndsWithExe(start.program)) {
        // wine itself would start and only then find the program missing.
        if (!fs::is_regular_file(start.program, ec)) return {false, "the program file does not exist"};
        auto wine = FindProgramOnPath("wine");
        if (!wine) return {false, "Wine, which runs Windows programs here, is not installed (no \"wine\" on the PATH)"};
        executable = *wine;
        // wine runs as argv[0] and takes the Windows program as its first argument; the split
        // parameters follow.
        argv = {"wine", start.program};
    } else {
        // A name holding '/' is used as a path, relative to the current folder when not absolute;
        // any other name is looked up on PATH.
        if (start.program.find('/') != std::string::npos) {
            executable = start.program;
        } else {
            auto found = FindProgramOnPath(start.program);
            if (!found) return {false, "no such program was found on the PATH"};
            executable = *found;
        }
        if (!fs::exists(executable, ec)) return {false, "the program file does not exist"};
        if (!IsExecutableFile(executable)) return {false, "the file is not a program that may be run"};
        // argv[0] is the program as named, even when the executable was found on PATH.
        argv = {start.program};
    }
    for (auto& a : SplitParameters(start.parameters)) argv.push_back(std::move(a));
    std::vector<std::string> env = EnvironmentWith(start.environment);
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    const char* dir = start.workingDir.empty() ? nullptr : start.workingDir.c_str();

    // A failed exec reports its errno through the pipe; a successful one
    // closes the pipe (close-on-exec) without a word.
    int fds[2];
    // Both ends are close-on-exec, so a successful exec closes the write end in the program, and
    // the parent's read sees end of file without waiting for it to exit.
    if (pipe2(fds, O_CLOEXEC) != 0) return {false, SystemErrorText(errno)};
    pid_t pid = fork();
    if (pid < 0) {
        const int e = errno;
        close(fds[0]);
        close(fds[1]);
        return {false, SystemErrorText(e)};
    }
    if (pid == 0) {
        close(fds[0]);
        // Twice forked, so the program is never left as our zombie.
        pid_t inner = fork();
        if (inner < 0) {
            ReportErrno(fds[1]);
            _exit(127);
        }
        // The middle child exits at once for the parent to reap; the grandchild keeps the write
        // end until its exec or failure.
        if (inner > 0) _exit(0);
        // setsid gives the program a session of its own, apart from this process's terminal and
        // process group.
        setsid();
        if (dir && chdir(dir) != 0) {
            ReportErrno(fds[1]);
            _exit(127);
        }
        execve(executable.c_str(), argp.data(), envp.data());
        // execve returns only on failure, so errno here is its reason, for example ENOEXEC.
        ReportErrno(fds[1]);
        _exit(127);
    }
    // The parent must close its own write end, or read would never see end of file.
    close(fds[1]);
    int childError = 0;
    ssize_t n;
    do {
        // Gets 0 bytes once every copy of the write end is closed, or sizeof(int) bytes of errno
        // when chdir, the second fork or execve failed; for example, a chdir failing with ENOENT
        // comes back as that error's text.
        n = read(fds[0], &childError, sizeof childError);
    } while (n < 0 && errno == EINTR);
    close(fds[0]);
    int status = 0;
    // Reaps only the middle child, which exits at once, so this does not wait for the program
    // itself.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (n > 0) return {false, SystemErrorText(childError)};
    // Success needs both an empty pipe and a clean exit of the middle child; a middle child that
    // died otherwise, or a failed read, gives the general reason.
    if (n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
    return {false, "the process could not be made"};
}

bool OpenableExclusively(const std::string& path) {
    std::error_code ec;
    // Anything but a regular file is refused before the open, so a pipe or device is never opened
    // here.
    if (!fs::is_regular_file(path, ec)) return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// RTLD_NOW resolves every symbol at load, so a library with unresolved references fails here
// rather than at its first call; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
SharedLibrary::SharedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

#endif

}  // namespace quorvel
