// Runs both assembler passes over preprocessed lines held in memory, the
// way the driver does, so that encoder tests need no files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui_port.hpp"
#include "library/assembler/assembly_state.hpp"

namespace quorvel::library::test {

// A reader of the lines, each ended by CR LF.
LineReader ReaderOf(const std::vector<std::string>& lines);

struct PassResult {
    bool firstPassOk = false;
    bool ok = false;  // both passes without an error
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> log;
    std::int32_t areaLength = 0;
    std::vector<Tlbl> labels;
};

// `lines` are lines of a preprocessed file. The second pass runs only when
// the first found no error.
PassResult RunPasses(const std::vector<std::string>& lines, UiPort* ui = nullptr);

// Bytes from a list of little-endian words.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words);

}  // namespace quorvel::library::test
