// Feeds arbitrary text through the whole assembler (preprocessor and both
// passes) in a scratch folder. The run must end, and the only files it may
// leave are the source's own: the log, the preprocessed file and the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "common/platform.hpp"
#include "common/ui_port.hpp"
#include "library/driver.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& ScratchFolder() {
    static const fs::path folder = [] {
        fs::path p = fs::path(quorvel::TemporaryFolder()) /
                     ("quorvel_fuzz_asm_" + std::to_string(std::random_device{}()));
        fs::create_directories(p);
        // A macro file the inputs can name.
        std::ofstream(p / "m.scm", std::ios::binary) << ":L@\r\n  Dwd( %1 %2 )\r\n  Jump( :L@ )\r\n";
        return p;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const fs::path& folder = ScratchFolder();
    const fs::path source = folder / "src.scx";
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    quorvel::CollectingUi ui;
    quorvel::library::AssembleSource(source.string(), ui);

    static const std::set<std::string> allowed{"src.scx", "m.scm", "AsmErr.log", "src.ppf", "src.bgl"};
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!allowed.count(entry.path().filename().string())) std::abort();
    }
    for (const char* name : {"AsmErr.log", "src.ppf", "src.bgl"}) fs::remove(folder / name);
    return 0;
}
