#include "common/platform.hpp"

#include <cstdint>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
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
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

#ifdef _WIN32
namespace {

std::wstring WideFromAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The text of a wide string in the ANSI code page; *lossy tells whether a
// character had no spelling there.
std::string AnsiFromWide(const std::wstring& wide, bool* lossy) {
    *lossy = false;
    if (wide.empty()) return std::string();
    // A UTF-8 code page spells everything, and refuses the lossy-check flags.
    bool utf8 = GetACP() == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* check = utf8 ? nullptr : &usedDefault;
    int size = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, check);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, flags, wide.data(), size, text.data(), n, nullptr, check);
    *lossy = n <= 0 || usedDefault;
    return text;
}

}  // namespace

std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(WideFromAnsi(path)); }

std::string PathText(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    bool lossy = false;
    std::string text = AnsiFromWide(wide, &lossy);
    if (!lossy) return text;
    DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (n == 0) return text;
    std::wstring shortPath(n, L'\0');
    n = GetShortPathNameW(wide.c_str(), shortPath.data(), n);
    if (n == 0 || n >= shortPath.size()) return text;
    shortPath.resize(n);
    std::string shortText = AnsiFromWide(shortPath, &lossy);
    return lossy ? text : shortText;
}
#else
std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(path); }

std::string PathText(const std::filesystem::path& path) { return path.string(); }
#endif

static std::string WithSeparator(std::string s) {
    if (s.empty() || !IsPathSeparator(s.back())) s += PathSeparator();
    return s;
}

std::string TemporaryFolder() {
#ifdef _WIN32
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    if (n == 0 || n > MAX_PATH) return "C:\\Temp\\";
    return WithSeparator(PathText(fs::path(std::wstring(buf, n))));
#else
    std::error_code ec;
    auto p = fs::temp_directory_path(ec);
    if (ec) return WithSeparator(std::string(1, PathSeparator()) + "tmp");
    return WithSeparator(p.string());
#endif
}

std::string ProgramFolder() {
#ifdef _WIN32
    std::wstring buf(MAX_PATH, L'\0');
    DWORD n = 0;
    while ((n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()))) == buf.size())
        buf.resize(buf.size() * 2);
    buf.resize(n);
    return WithSeparator(PathText(fs::path(buf).parent_path()));
#else
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return WithSeparator(fs::current_path(ec).string());
    return WithSeparator(p.parent_path().string());
#endif
}

std::string FolderOf(const std::string& path) {
    auto pos = path.find_last_of(PathSeparator() == '\\' ? "\\/" : "/");
    if (pos == std::string::npos) return std::string();
    if (pos == 0) return path.substr(0, 1);
    return path.substr(0, pos);
}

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

bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDir) {
#ifdef _WIN32
    std::string params;
    for (const auto& a : args) {
        if (!params.empty()) params += ' ';
        params += a;
    }
    auto r = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", program.c_str(), params.c_str(),
                                                     workingDir.empty() ? nullptr : workingDir.c_str(),
                                                     SW_SHOWNORMAL));
    return r >= 32;
#else
    std::vector<std::string> argv;
    bool isExe = program.size() > 4 &&
                 (program.compare(program.size() - 4, 4, ".exe") == 0 ||
                  program.compare(program.size() - 4, 4, ".EXE") == 0);
    if (isExe) {
        std::error_code ec;
        bool haveWine = fs::exists("/usr/bin/wine", ec) || fs::exists("/usr/local/bin/wine", ec);
        if (!haveWine) return false;
        argv.push_back("wine");
    }
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Double fork so the program is not left as our zombie.
        pid_t inner = fork();
        if (inner != 0) _exit(inner < 0 ? 127 : 0);
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execvp(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

void AdviseLargeBuffer(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = 2u << 20;
    auto from = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    auto to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace quorvel
