// Random BGL code for the round-trip property test and the round-trip fuzz
// target: instructions from the instruction table's own field lists with
// random operand values, and inline data tables behind Jumps that
// Interpolate and Animate point at. The choices come from a RandomSource, so
// a seeded engine and a fuzzer's input bytes drive the same generator.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::testkit {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t Bits() = 0;          // 32 random bits
    virtual int Between(int lo, int hi) = 0;   // lo to hi, both included
};

class SeededSource final : public RandomSource {
public:
    explicit SeededSource(unsigned seed) : rng_(seed) {}
    std::uint32_t Bits() override { return static_cast<std::uint32_t>(rng_()); }
    int Between(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    std::mt19937 rng_;
};

// Instructions the generator places in the main code: those the main walk
// knows, less the flow of the generated code itself (Jump, Return,
// Perspective), which it writes where it needs them.
bool IsPlaceable(const InstructionInfo& row);

// Instructions the generator places in the entry code: those its walk
// knows, less the flow and the instructions that shape the entry itself.
bool IsEntryPlaceable(const InstructionInfo& row);

class RandomCode {
public:
    // keptWhole: only instructions a multi-resolution listing keeps, which
    // leaves out polygons of fewer than 3 vertices.
    explicit RandomCode(RandomSource& random, bool keptWhole = false) : random_(random), keptWhole_(keptWhole) {}

    // Every kind of single a model can hold, not-a-number and infinities
    // included (any bit pattern).
    float Real();
    std::uint16_t Word() { return static_cast<std::uint16_t>(random_.Bits()); }
    // Printable characters, the ones the source dialect treats specially too.
    std::string Name(int maxLength);

    // One instance of the instruction. Displacements point at `target`,
    // Interpolate's and Animate's at a data table (written here behind a
    // Jump when there is none of the kind yet). A label "i<n>" marks the
    // instruction's start.
    void Instruction(CodeBuilder& c, const InstructionInfo& row, const std::string& target);

    // A Jump over an inline table (0x0000 interpolation, 0x0001 translation,
    // 0x0003 rotation) with random values and rows; a one-row translation
    // table may have words after its row up to the Jump's target. Returns
    // the table's label.
    std::string DataTable(CodeBuilder& c, std::uint16_t kind);

    // The main code starts here. Its first instruction is no target (in a
    // master listing its label leads to the resolution dispatch), and no
    // displacement crosses between the entry and the main code: a macro
    // listing holds the main code alone, and a master puts its preamble and
    // macros between the two.
    void StartMainCode();

    // A label of an instruction placed so far, or `fallback`.
    std::string SomeTarget(const std::string& fallback);

private:
    void PlaceInstructionLabel(CodeBuilder& c);
    std::string TableFor(CodeBuilder& c, std::uint16_t kind);
    void Items(CodeBuilder& c, const InstructionInfo& row, std::uint16_t count);
    void Bitmap(CodeBuilder& c);
    void LoadBitMap(CodeBuilder& c);
    void CrashOctTree(CodeBuilder& c);
    void TextureList(CodeBuilder& c);
    void TriangleList(CodeBuilder& c, std::uint16_t code);
    void Interpolate(CodeBuilder& c);
    void Animate(CodeBuilder& c);
    float Uniform(float lo, float hi);

    RandomSource& random_;
    bool keptWhole_ = false;
    int labels_ = 0;
    bool firstPlaced_ = true;
    std::vector<std::string> instructionLabels_;
    std::vector<std::string> interpolationTables_, animationTables_;
};

// Entry code (Perspective, SetScaleX, PbhCall to the main code, Return),
// then every placeable instruction of the table once, in table order, with
// random operands and data tables, then a Return and the routine that
// displacements point at. keptWhole as for RandomCode.
std::vector<std::uint8_t> EveryInstructionCode(RandomSource& random, bool keptWhole = false);

// The same frame, with up to three instructions of the entry walk before
// its PBHCall, around `count` picks: instructions of the table, data tables
// behind Jumps, Jumps and Returns; displacements point at the routine or at
// earlier instructions.
std::vector<std::uint8_t> PickedInstructionsCode(RandomSource& random, int count, bool keptWhole = false);

}  // namespace quorvel::testkit
