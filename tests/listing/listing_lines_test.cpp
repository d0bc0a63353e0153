// The line of the listing on which each instruction is written, as the
// drawings title their faces with it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/open_model.hpp"
#include "large_model.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model/instruction_set.hpp"
#include "model_builder.hpp"
#include "sample_aircraft.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every line the index gives holds its instruction's keyword, in the
// listing the writer makes: a small model, one whose listing is handed over
// in many pieces, and the listing with one vertex per line.
TEST(ListingLines, EachInstructionIsOnTheLineGiven) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> code;
        bool onePerLine;
    };
    const Case cases[] = {
        {"the sample", testkit::BuildSampleAircraftCode(), false},
        {"the sample, vertices one per line", testkit::BuildSampleAircraftCode(), true},
        {"a large model", testkit::BuildLargeModelCode(400'000), false},
    };
    for (const Case& k : cases) {
        testkit::ModelOptions o;
        o.fullRoom = false;
        std::vector<std::uint8_t> file = testkit::BuildModel(7, k.code, o);
        ModelSession s;
        ScriptedUi ui;
        ASSERT_TRUE(static_cast<bool>(OpenModelBytes(s, "model.mdl", file, ui))) << k.what;
        ListingRequest r = MakeListingRequest(s, "model.scx", ListingMode::Standard);
        r.verticesOnePerLine = k.onePerLine;
        const std::vector<std::string> text = LinesOf(BuildSourceListing(s, r, file, ui).text);
        const std::vector<ListingLine> index = ListingLinesOf(s, r, file, ui);
        ASSERT_GT(index.size(), 50u) << k.what;
        std::size_t polys = 0;
        for (std::size_t i = 0; i < index.size(); ++i) {
            const ListingLine& at = index[i];
            if (i > 0) {
                ASSERT_LT(index[i - 1].offset, at.offset) << k.what;
            }
            ASSERT_GE(at.line, 1) << k.what;
            ASSERT_LE(at.line, static_cast<std::int64_t>(text.size())) << k.what;
            const InstructionInfo* row = FindInstruction(PeekU16(file.data() + at.offset));
            if (!row || row->name.empty()) continue;  // data tables
            const std::string& line = text[static_cast<std::size_t>(at.line - 1)];
            EXPECT_EQ(line.substr(line.find_first_not_of(' '), row->name.size()), row->name)
                << k.what << ": line " << at.line << " '" << line << "' for " << row->name;
            polys += row->name.find("Poly") != std::string_view::npos;
        }
        EXPECT_GT(polys, 10u) << k.what;
    }
}

}  // namespace
}  // namespace quorvel
