/*
 * Tests updating RIFF models (format 11) in place, and the chunk helpers that update uses. Small
 * helpers read little-endian fields and chunk data, find chunks by tag in a WalkRiff result, and
 * append tags and values to build files by hand. NestedRiffModel builds a model whose code chunk
 * sits inside a LIST. The RiffUpdate fixture writes a model and a .bgl, loads the model's
 * location, answers No to any question, runs UpdateModelInPlace and returns the file's bytes. The
 * tests check shrinking and growing code, a resized nested LIST, refusal of a damaged chunk list,
 * WalkRiff's rejection of malformed or deeply nested files, and ReplaceRiffChunkData on containers
 * of odd size.
 */
#include <gtest/gtest.h>

#include "input/identify.hpp"
#include "model_builder.hpp"
#include "output/model_location.hpp"
#include "output/output_texts.hpp"
#include "output/riff_chunks.hpp"
#include "output/update_in_place.hpp"
#include "output_fixtures.hpp"
#include "output_test_dir.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

using test::Presented;

// The top byte is cast to 32 bits first, since shifting an int-promoted 0xFF left by 24 would
// overflow int. For example, bytes 10 00 00 00 give 16.
std::uint32_t U32At(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
}

// Copies the chunk's dataSize bytes starting at dataOffset.
std::vector<std::uint8_t> ChunkData(const std::vector<std::uint8_t>& f, const RiffChunkInfo& c) {
    return {f.begin() + c.dataOffset, f.begin() + c.dataOffset + c.dataSize};
}

// Returns the first chunk with the tag, as a pointer into w that stays valid only while w lives,
// or null if there is none.
const RiffChunkInfo* Find(const RiffWalk& w, const std::string& tag) {
    for (const auto& c : w.chunks)
        if (c.tag == tag) return &c;
    return nullptr;
}

// Every chunk other than the code chunk keeps its data, and the outer size
// matches the file.
void ExpectSameChunksBesideCode(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    RiffWalk a = WalkRiff(before), b = WalkRiff(after);
    ASSERT_TRUE(a.wellFormed);
    ASSERT_TRUE(b.wellFormed);
    ASSERT_EQ(a.chunks.size(), b.chunks.size());
    for (std::size_t i = 0; i < a.chunks.size(); ++i) {
        EXPECT_EQ(a.chunks[i].tag, b.chunks[i].tag);
        // Containers are skipped because their data holds the changed code chunk, and the "BGL "
        // chunk itself is expected to change.
        if (a.chunks[i].tag != "BGL " && !a.chunks[i].isContainer) {
            EXPECT_EQ(ChunkData(before, a.chunks[i]), ChunkData(after, b.chunks[i])) << a.chunks[i].tag;
        }
    }
    // The outer size at offset 4 counts every byte after the first 8.
    EXPECT_EQ(U32At(after, 4) + 8u, after.size());
}

// Appends a four-letter tag, or a 32-bit little-endian value.
void PushTag(std::vector<std::uint8_t>& f, const char* tag) {
    // Copies exactly four characters, so tag must have at least four.
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(tag[i]));
}
void PushU32(std::vector<std::uint8_t>& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A RIFF model whose code chunk sits inside a LIST form, after the
// information chunk the identification looks for.
std::vector<std::uint8_t> NestedRiffModel(const std::vector<std::uint8_t>& code) {
    std::vector<std::uint8_t> f;
    auto text = [&](const char* t) { PushTag(f, t); };
    auto u32 = [&](std::uint32_t v) { PushU32(f, v); };
    // The outer size starts as 0 and is patched once the file is complete.
    text("RIFF"), u32(0), text("MDL8");
    text("MDLH"), u32(44), f.resize(f.size() + 44, 0);
    text("NAME"), u32(32), f.resize(f.size() + 32, 'n');
    std::size_t list = f.size();
    text("LIST"), u32(0), text("MDLD");
    // Offsets so far: the 8-byte MDLH header and 44 bytes of data end at 64, NAME with 32 bytes
    // ends at 104 (the LIST), and LIST's header and form end at 116.
    std::size_t info = f.size();  // 116
    text("INFO"), u32(60), f.resize(f.size() + 60, 0);
    text("BGL "), u32(static_cast<std::uint32_t>(code.size())), f.insert(f.end(), code.begin(), code.end());
    // An odd-sized code chunk gets a pad byte so that the next chunk starts on an even offset.
    if (code.size() % 2) f.push_back(0);
    // listEnd is taken after the pad, so the LIST covers the padded code chunk.
    std::size_t listEnd = f.size();
    text("BBOX"), u32(6), f.insert(f.end(), {1, 2, 3, 4, 5, 6});
    text("EXTR"), u32(3), f.insert(f.end(), {7, 8, 9}), f.push_back(0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The header field at 56, inside MDLH's data, gets info - 104 = 12.
    put(56, static_cast<std::uint32_t>(info - 104));
    // The LIST size leaves out its own 8-byte header. With 20 bytes of code it is 4 + 68 + 8 + 20
    // = 100.
    put(list + 4, static_cast<std::uint32_t>(listEnd - list - 8));
    put(4, static_cast<std::uint32_t>(f.size() - 8));
    return f;
}

class RiffUpdate : public test::OutputDirTest {
protected:
    ScriptedUi ui;
    ModelSession session;
    // The loaded model must be identified as format 11. The file's bytes are returned even when
    // the update stops, so a caller can check that nothing changed.
    std::vector<std::uint8_t> UpdateWith(const std::vector<std::uint8_t>& model, const std::vector<std::uint8_t>& code,
                                         OutputStatus expected = OutputStatus::Done) {
        std::string path = Write("jet.mdl", model);
        Write("jet.bgl", testkit::BuildBglFile(code));
        EXPECT_EQ(LoadModelLocation(session, path), ModelLocationError::None);
        EXPECT_EQ(session.mdlFormat, 11);
        ui.answers = {MessageAnswer::No};
        EXPECT_EQ(Presented(ui, UpdateModelInPlace(session, PathOf("jet.bgl"), ui)).status, expected);
        return Read(path);
    }
};

// Shorter code shrinks the code chunk and moves the chunks after it back,
// so that a reader of the chunk structure (the simulator) still finds them;
// the old code's bytes are gone.
TEST_F(RiffUpdate, ShorterCodeShrinksTheChunkAndKeepsTheWalk) {
    // The code is always 200 - shorter bytes long. For example, 79 gives 200 - 80 = 120, plus one
    // byte = 121. The file then shrinks by the difference, plus a pad byte for odd lengths.
    for (std::size_t shorter : {2u, 79u, 196u}) {
        SCOPED_TRACE(shorter);
        auto model = testkit::BuildModel(11, testkit::CodeOfLength(200));
        auto code = testkit::CodeOfLength(200 - ((shorter + 1) / 2) * 2);
        if (shorter % 2) code.push_back(0x00);
        auto out = UpdateWith(model, code);
        LayoutMatch m = MatchLayout(out);
        EXPECT_EQ(m.bglOffset, MatchLayout(model).bglOffset);
        ASSERT_EQ(static_cast<std::size_t>(m.bglLength), code.size());
        EXPECT_TRUE(std::equal(code.begin(), code.end(), out.begin() + m.bglOffset));
        ExpectSameChunksBesideCode(model, out);
        EXPECT_EQ(out.size(), model.size() - 200 + code.size() + code.size() % 2);
    }
}

TEST_F(RiffUpdate, LongerCodeResizesTheChunkAndMovesTheRest) {
    // The code is 200 + extra bytes long. For example, 1001 gives 1200 plus one byte = 1201.
    for (std::size_t extra : {2u, 1001u, 50000u}) {
        SCOPED_TRACE(extra);
        auto model = testkit::BuildModel(11, testkit::CodeOfLength(200));
        auto code = testkit::CodeOfLength(200 + (extra / 2) * 2);
        if (extra % 2) code.push_back(0x00);  // odd length: the chunk gets a pad byte
        auto out = UpdateWith(model, code);
        LayoutMatch m = MatchLayout(out);
        EXPECT_EQ(m.mdlFormat, 11);
        EXPECT_EQ(m.bglOffset, MatchLayout(model).bglOffset);
        ASSERT_EQ(static_cast<std::size_t>(m.bglLength), code.size());
        EXPECT_TRUE(std::equal(code.begin(), code.end(), out.begin() + m.bglOffset));
        ExpectSameChunksBesideCode(model, out);
        EXPECT_EQ(out.size(), model.size() + code.size() + code.size() % 2 - 200);
    }
}

TEST_F(RiffUpdate, NestedListIsResizedToo) {
    auto model = NestedRiffModel(testkit::CodeOfLength(20));
    ASSERT_EQ(MatchLayout(model).mdlFormat, 11);
    auto code = testkit::CodeOfLength(300);
    auto out = UpdateWith(model, code);
    ExpectSameChunksBesideCode(model, out);
    RiffWalk w = WalkRiff(out);
    const RiffChunkInfo* list = Find(w, "LIST");
    ASSERT_NE(list, nullptr);
    // The LIST's new size is 4 for its form, 68 for INFO's header and data, and 8 for the code
    // chunk's header, plus the 300 bytes of code.
    EXPECT_EQ(list->dataSize, 4u + 68u + 8u + 300u);
    EXPECT_EQ(MatchLayout(out).bglLength, 300);
}

TEST_F(RiffUpdate, DamagedChunkListIsRefusedForLongerCode) {
    auto model = testkit::BuildModel(11, testkit::CodeOfLength(200));
    // The last chunk claims more data than the file holds.
    auto chunks = testkit::ListRiffChunks(model);
    // The low byte of the last chunk's size field becomes 0xFF, which makes it claim more than the
    // file holds.
    model[chunks.back().offset + 4] = 0xFF;
    auto out = UpdateWith(model, testkit::CodeOfLength(400), OutputStatus::Failed);
    EXPECT_EQ(ui.Texts().back(), kRiffDamaged);
    EXPECT_EQ(out, model);
}

// Byte 0 breaks the RIFF tag, byte 7 is the top byte of the outer size, and byte 17 lies in the
// first chunk's size field, adding 4096 to it.
TEST(RiffWalk, RejectsMalformedFiles) {
    auto good = testkit::BuildModel(11, testkit::CodeOfLength(40));
    ASSERT_TRUE(WalkRiff(good).wellFormed);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"not RIFF", 0, 'X'},
        {"outer size past the file", 7, 0x40},
        {"chunk past its container", 17, 0x10},
    };
    for (const Case& c : cases) {
        auto bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(WalkRiff(bad).wellFormed) << c.name;
    }
    auto truncated = good;
    truncated.resize(truncated.size() - 3);
    EXPECT_FALSE(WalkRiff(truncated).wellFormed);
    // Bytes after the outer chunk are kept, not walked.
    auto trailing = good;
    trailing.insert(trailing.end(), {1, 2, 3});
    EXPECT_TRUE(WalkRiff(trailing).wellFormed);
}

// A LIST whose last chunk has an odd size and shares its pad byte with the
// LIST (odd size too), followed by another chunk: replacing the inner chunk
// with data of either parity keeps every chunk on an even offset.
TEST(ReplaceRiffChunkData, ContainersOfOddSizeStayWalkable) {
    // With innerSize 5, the data spans 32 to 36, so the file length is odd and one 0xEE byte pads
    // both DATA and LIST. With 6, no pad is needed.
    auto build = [](std::uint32_t innerSize) {
        std::vector<std::uint8_t> f;
        PushTag(f, "RIFF"), PushU32(f, 0), PushTag(f, "MDL8");
        PushTag(f, "LIST"), PushU32(f, 4 + 8 + innerSize), PushTag(f, "FORM");
        PushTag(f, "DATA"), PushU32(f, innerSize), f.insert(f.end(), innerSize, 0xAB);
        if (f.size() & 1u) f.push_back(0xEE);  // the LIST's pad, which is the inner chunk's as well
        PushTag(f, "TAIL"), PushU32(f, 3), f.insert(f.end(), {1, 2, 3}), f.push_back(0);
        std::uint32_t outer = static_cast<std::uint32_t>(f.size() - 8);
        for (int i = 0; i < 4; ++i) f[4 + i] = static_cast<std::uint8_t>(outer >> (8 * i));
        return f;
    };
    for (std::uint32_t innerSize : {5u, 6u}) {
        auto model = build(innerSize);
        RiffWalk before = WalkRiff(model);
        ASSERT_TRUE(before.wellFormed) << innerSize;
        const RiffChunkInfo* data = Find(before, "DATA");
        ASSERT_NE(data, nullptr);
        // The new sizes cover empty, odd and even data. The LIST must grow to 4 + 8 + newSize,
        // plus one for odd sizes.
        for (std::size_t newSize : {0u, 7u, 8u, 301u}) {
            std::vector<std::uint8_t> newData(newSize, 0x5A);
            auto out = ReplaceRiffChunkData(model, data->dataOffset, newData);
            ASSERT_TRUE(out) << innerSize << " " << newSize;
            RiffWalk after = WalkRiff(*out);
            ASSERT_TRUE(after.wellFormed) << innerSize << " " << newSize;
            EXPECT_EQ(U32At(*out, 4) + 8u, out->size());
            const RiffChunkInfo* list = Find(after, "LIST");
            const RiffChunkInfo* tail = Find(after, "TAIL");
            ASSERT_TRUE(list && tail);
            EXPECT_EQ(list->dataSize, 4u + 8u + newSize + (newSize & 1u));
            EXPECT_EQ(ChunkData(*out, *Find(after, "DATA")), newData);
            EXPECT_EQ(ChunkData(*out, *tail), (std::vector<std::uint8_t>{1, 2, 3}));
            // TAIL's header must land on an even offset whatever the parity of the old and new
            // data.
            EXPECT_EQ(tail->headerOffset % 2, 0u);
        }
    }
}

// Each level is a 12-byte LIST header with its form, and every size agrees with its content, so
// only the nesting depth can make the walk fail.
TEST(RiffWalk, DeepNestingIsRejectedWithoutRecursingForever) {
    std::vector<std::uint8_t> f;
    const int depth = 5000;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    u32(4 + 12u * depth);
    f.insert(f.end(), {'M', 'D', 'L', '8'});
    for (int i = 0; i < depth; ++i) {
        f.insert(f.end(), {'L', 'I', 'S', 'T'});
        u32(4 + 12u * static_cast<std::uint32_t>(depth - 1 - i));
        f.insert(f.end(), {'X', 'X', 'X', 'X'});
    }
    EXPECT_FALSE(WalkRiff(f).wellFormed);
}

}  // namespace
}  // namespace quorvel
