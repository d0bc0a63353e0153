// Linked into every test program: each test process gets a temporary folder
// of its own (TMPDIR), so tests that ctest runs side by side never share
// scratch files, and programs they start inherit it. Removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

struct ProcessTemporaryFolder {
    std::filesystem::path dir;
    ProcessTemporaryFolder() {
#ifndef _WIN32
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        dir = base / ("quorvel_test_" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(dir, ec);
        if (!ec) setenv("TMPDIR", dir.c_str(), 1);
#endif
    }
    ~ProcessTemporaryFolder() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

ProcessTemporaryFolder processTemporaryFolder;

}  // namespace
