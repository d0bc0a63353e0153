// Models broken the ways models in the wild are: a few bytes of code changed
// by hand, and the faults that trouble a listing in particular. The sweep
// test and the round-trip fuzz target list, assemble and compare them: a
// model that opens must come back byte for byte, or its listing must say
// where it will not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "random_code.hpp"

namespace quorvel::testkit {

enum class Breakage : std::uint8_t {
    FlippedBytes,               // one to four bytes of the code set at random
    TargetInsideInstruction,    // a Call, Jump or condition aimed inside another instruction
    CountPastBlock,             // a count that runs past the end of the code block
    OverlappingInstructions,    // a count that makes an instruction run into the next ones
    JumpIntoDataTable,          // a Call, Jump or condition aimed into an inline data table
    TablePastEnd,               // a data table whose rows run past the end of the block
    LabelAtLastByte,            // a Call, Jump or condition aimed at the block's last byte
    MainCodeInsideInstruction,  // the first PBHCall aimed inside an instruction
    OddLastWord,                // the block's last word an unknown code, or a table word
};

inline constexpr int kBreakageCount = 9;

const char* BreakageName(Breakage b);

struct BrokenModel {
    std::vector<std::uint8_t> model;  // the whole .mdl file
    int layout = 0;
    Breakage breakage = Breakage::FlippedBytes;
    std::string what;  // what was changed, for a failure's message
};

// A model that comes back unchanged in every listing mode (but for the
// polygons of fewer than 3 vertices that random code may hold, which the
// multi-resolution listings leave out and warn of): the sample aircraft, or
// random instructions and data tables, in a random layout.
BrokenModel SoundModel(RandomSource& random);

// `sound` with the breakage done to its code. A breakage that finds nothing
// to work on in the model (no data table to aim at, say) changes bytes at
// random instead, and says so in `what`.
BrokenModel Break(const BrokenModel& sound, Breakage breakage, RandomSource& random);

// A sound model broken in a way picked at random.
BrokenModel RandomBrokenModel(RandomSource& random);

}  // namespace quorvel::testkit
