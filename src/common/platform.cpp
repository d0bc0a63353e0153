#include "common/platform.hpp"

#include <cstdint>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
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

static std::string WithSeparator(std::string s) {
    if (s.empty() || !IsPathSeparator(s.back())) s += PathSeparator();
    return s;
}

std::string TemporaryFolder() {
    std::error_code ec;
    auto p = fs::temp_directory_path(ec);
    if (ec) return WithSeparator(std::string(1, PathSeparator()) + "tmp");
    return WithSeparator(p.string());
}

std::string ProgramFolder() {
#ifdef _WIN32
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    return WithSeparator(FolderOf(std::string(buf, n)));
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

}  // namespace quorvel
