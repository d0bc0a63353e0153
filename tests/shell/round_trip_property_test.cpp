// The product's promise, as a property: whatever the operand values, a model's
// listing assembles back to exactly the model's code, in every listing mode.
// Instructions are generated from the instruction table's own field lists
// with random values, so every instruction of the main code is covered in
// the forms the writer chooses for its values.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../listing/all_instructions_model.hpp"
#include "code_builder.hpp"
#include "large_model.hpp"
#include "model/instruction_set.hpp"
#include "model_builder.hpp"
#include "sample_aircraft.hpp"
#include "shell/round_trip.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testkit::CodeBuilder;

class Scratch {
public:
    explicit Scratch(const std::string& name) {
        // No "." in the folder: the macro file names are cut at the first one.
        dir_ = fs::temp_directory_path() / ("quorvel_rt_property_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    std::string Path(const std::string& f) const { return (dir_ / f).string(); }
    std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

const char* ModeName(ListingMode m) {
    return m == ListingMode::Standard ? "standard" : m == ListingMode::MultiResMaster ? "master" : "macro";
}

void ExpectIdentical(const std::vector<std::uint8_t>& code, int layout, ListingMode mode, const std::string& what) {
    Scratch scratch(std::string(what) + "_" + std::to_string(layout) + "_" + ModeName(mode));
    auto model = scratch.Path("plane.mdl");
    ASSERT_TRUE(testkit::WriteBytes(model, testkit::BuildModel(layout, code)));
    auto work = scratch.Path("work");
    fs::create_directories(work);
    RoundTripResult r = RunRoundTrip(model, mode, work);
    std::string listing;
    if (r.outcome != RoundTripResult::Outcome::Identical && !r.listingPath.empty()) {
        std::FILE* f = std::fopen(r.listingPath.c_str(), "rb");
        if (f) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) listing.append(buf, n);
            std::fclose(f);
        }
    }
    EXPECT_EQ(r.outcome, RoundTripResult::Outcome::Identical)
        << what << ", layout " << layout << ", " << ModeName(mode) << ": " << DescribeRoundTrip(r) << "\n"
        << listing.substr(0, 20000);
}

// Random operand values for every field kind of the table.
class InstructionGenerator {
public:
    explicit InstructionGenerator(unsigned seed) : rng_(seed) {}

    std::uint16_t Word() { return static_cast<std::uint16_t>(rng_()); }
    std::uint32_t Dword() { return static_cast<std::uint32_t>(rng_()); }
    int Small(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Every kind of single a model can hold, not-a-number and infinities
    // included (any bit pattern).
    float Real() {
        switch (Small(0, 6)) {
            case 6: return std::bit_cast<float>(Dword());
            case 0: return static_cast<float>(Small(-1000, 1000));
            case 1: return static_cast<float>(Small(-4000, 4000)) / 8.0f;
            case 2: return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_);
            case 3: return std::uniform_real_distribution<float>(-50000.0f, 50000.0f)(rng_);
            case 4: return std::uniform_real_distribution<float>(-1e-4f, 1e-4f)(rng_);
            default: return 0.0f;
        }
    }
    std::string Name(int maxLength) {
        // Punctuation and blanks too: the characters the source dialect
        // treats specially (";", "@", "%", quotes, parentheses).
        static const char letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_abcdefghijklmnop ;@%()\"!#$&'*+,-./:<=>?[]^`{|}~";
        std::string s;
        int n = Small(1, maxLength);
        for (int i = 0; i < n; ++i) s += letters[Small(0, static_cast<int>(sizeof letters) - 2)];
        return s;
    }

    // One instance of the instruction; displacements point at `target`.
    void Emit(CodeBuilder& c, const InstructionInfo& row, const std::string& target) {
        switch (row.code) {
            case 0x43: return LoadBitMap(c);
            case 0xB0: return CrashOctTree(c);
            case 0xB7: return TextureList(c);
            case 0xB9:
            case 0xBA: return TriangleList(c, row.code);
            case 0x18: return Bitmap(c);
            default: break;
        }
        c.Op(row.code);
        std::uint16_t count = 0;
        for (const auto& f : row.Fields()) {
            switch (f.type) {
                case FieldType::Disp16: c.Disp16(target); break;
                case FieldType::Disp32: c.Disp32(target); break;
                case FieldType::Int32:
                case FieldType::Unit32: c.Dword(Dword()); break;
                case FieldType::Float32: c.Float(Real()); break;
                case FieldType::Byte: c.Byte(static_cast<std::uint8_t>(Word())); break;
                case FieldType::Count:
                    count = static_cast<std::uint16_t>(Small(1, 4));
                    c.Word(count);
                    break;
                case FieldType::Items: Items(c, row, count); break;
                default: c.Word(Word()); break;  // 16-bit fields of every kind
            }
        }
    }

private:
    void Items(CodeBuilder& c, const InstructionInfo& row, std::uint16_t count) {
        if (row.code == 0xB5 || row.code == 0xB6) {  // lists of reals
            for (int i = 0; i < count * row.itemSize / 4; ++i) c.Float(Real());
            return;
        }
        for (int i = 0; i < count * row.itemSize / 2; ++i) c.Word(Word());
    }
    void Bitmap(CodeBuilder& c) {
        c.Op(0x18);
        for (int i = 0; i < 4; ++i) c.Word(Word());
        c.Chars(Name(8), 8).Chars(Small(0, 1) ? ".bmp" : ".r8", 4);
        c.Byte(static_cast<std::uint8_t>(Small(0, 3))).Byte(0);
    }
    void LoadBitMap(CodeBuilder& c) {
        std::uint16_t flags = static_cast<std::uint16_t>(Small(0, 255));
        c.LoadBitMap(Word(), flags, static_cast<std::uint8_t>(Word()), static_cast<std::uint8_t>(Word()),
                     static_cast<std::uint8_t>(Word()), static_cast<std::uint8_t>(Word()), Name(12) + ".bmp");
    }
    void CrashOctTree(CodeBuilder& c) {
        int nodes = Small(0, 3);
        c.Op(0xB0).Word(static_cast<std::uint16_t>(48 + 8 * nodes)).Word(Word()).Word(static_cast<std::uint16_t>(nodes));
        for (int i = 0; i < 6; ++i) c.Float(Real());
        for (int i = 0; i < 8 + 4 * nodes; ++i) c.Word(Word());
    }
    void TextureList(CodeBuilder& c) {
        int n = Small(1, 3);
        c.Op(0xB7).Word(static_cast<std::uint16_t>(n)).Dword(Dword());
        for (int i = 0; i < n; ++i) {
            c.Word(static_cast<std::uint16_t>(Small(0, 15) | (Small(0, 1) ? 0x80 : 0))).Word(0);
            for (int k = 0; k < 4; ++k) c.Byte(static_cast<std::uint8_t>(Word()));
            c.Dword(Dword()).Float(Real()).Chars(Name(20) + ".bmp", 64, '\0');
        }
    }
    void TriangleList(CodeBuilder& c, std::uint16_t code) {
        int vertices = Small(3, 20);
        int indices = code == 0xB9 ? 3 * Small(1, 4) : 2 * Small(1, 4);
        c.Op(code).Word(static_cast<std::uint16_t>(Small(0, 10))).Word(static_cast<std::uint16_t>(vertices));
        c.Word(static_cast<std::uint16_t>(indices));
        for (int i = 0; i < indices; ++i) c.Word(static_cast<std::uint16_t>(i == 0 ? vertices - 1 : Small(0, vertices - 1)));
    }

    std::mt19937 rng_;
};

// Entry code, then every walked instruction of the main code with random
// operands, then a routine that every displacement points at.
std::vector<std::uint8_t> RandomInstructionsCode(unsigned seed) {
    InstructionGenerator gen(seed);
    CodeBuilder c;
    c.Perspective().SetScaleX("scaled", 0, 0, 8).Label("scaled").PbhCall("main", 0x1C).Return();
    c.Label("main");
    for (const auto& row : AllInstructions()) {
        if (!(row.walks & WalkMain)) continue;
        if (row.code == 0x0D || row.code == 0x22 || row.code == 0x76) continue;  // flow of the test itself
        gen.Emit(c, row, "routine");
    }
    c.Return();
    c.Label("routine").Return();
    return c.Build();
}

class RoundTripProperty : public ::testing::TestWithParam<ListingMode> {};

TEST_P(RoundTripProperty, EveryInstructionWithRandomOperands) {
    for (unsigned seed = 1; seed <= 12; ++seed)
        ExpectIdentical(RandomInstructionsCode(seed), 7, GetParam(), "random" + std::to_string(seed));
}

TEST_P(RoundTripProperty, EveryInstructionAndDataTable) {
    ExpectIdentical(listingtest::AllInstructionsBuilder().Build(), 7, GetParam(), "all_instructions");
}

TEST_P(RoundTripProperty, SampleAircraftInEveryWritableLayout) {
    for (int layout : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        ExpectIdentical(testkit::BuildSampleAircraftCode(), layout, GetParam(), "sample");
}

TEST_P(RoundTripProperty, LargeModel) {
    ExpectIdentical(testkit::BuildLargeModelCode(300 * 1024), 7, GetParam(), "large");
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTripProperty,
                         ::testing::Values(ListingMode::Standard, ListingMode::MultiResMaster,
                                           ListingMode::MultiResMacro),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

}  // namespace
}  // namespace quorvel
