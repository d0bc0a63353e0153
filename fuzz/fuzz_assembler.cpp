// Feeds arbitrary text through the whole assembler (preprocessor and both
// passes) in memory; macro files are looked for in a scratch folder. The
// run must end and write no file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "common/platform.hpp"
#include "common/ui_port.hpp"
#include "library/assembler/driver.hpp"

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
    const auto files = quorvel::library::FilesForSource((folder / "src.scx").string());

    quorvel::CollectingUi ui;
    quorvel::library::AssemblyState state;
    quorvel::library::AssembleText(std::string_view(reinterpret_cast<const char*>(data), size), files, ui, state);

    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "m.scm") std::abort();
    }
    return 0;
}
