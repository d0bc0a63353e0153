// A model as it reads with new code in its block, built in memory only: the
// bytes before the block, the new code where the old began (as an update in
// place puts it), zeros after it, and the scan of that code. Nothing is
// written; the preview of an assembly's code draws from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"

namespace quorvel {

struct ModelWithCode {
    bool ok = false;
    std::string problem;  // why not, for the user
    ModelSession session;
    std::vector<std::uint8_t> bytes;
};

// `s` is the opened model and `modelBytes` its bytes as the scan saw them
// (from the file's start past the end of the block).
ModelWithCode ModelWithNewCode(const ModelSession& s, Bytes modelBytes, std::span<const std::uint8_t> code);

}  // namespace quorvel
