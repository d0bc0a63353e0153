// The BGL instruction set: the one table of every instruction's code,
// keyword prefix text, length rule, operand fields and walk membership.
// The code scan, the listing writer, the checker and both assembler passes
// read their facts from here and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/instruction_codes.hpp"

namespace quorvel {

enum class FieldType : std::uint8_t {
    None = 0,   // ends a field list
    Disp16,     // int16 displacement from the instruction's first byte
    Disp32,     // int32 displacement from the instruction's first byte
    Int16,
    UInt16,
    Int32,
    Float32,
    Byte,
    Var,        // uint16 simulator variable
    Angle,      // int16, 65536 units are 360 degrees
    Unit16,     // int16 unit fraction, 32767 = 1.0
    Unit32,     // int32 unit fraction, 32767 = 1.0
    Chars,      // fixed-width characters (width in OperandField::width)
    Count,      // uint16 element count of a variable-length instruction
    Length,     // int16 total length of the instruction
    Items,      // the counted elements that follow (rest of the instruction)
    Unshown,    // uint16 the source does not show; the assembler writes 0
};

struct OperandField {
    std::uint8_t offset;
    FieldType type;
    std::uint8_t width = 0;  // Chars only
};

enum class LengthRule : std::uint8_t {
    Fixed,        // baseLength
    Counted,      // baseLength + itemSize * uint16 at countOffset
    LengthField,  // the 16-bit field at countOffset is the total length
};

// Membership of the walks that know a code.
enum WalkSet : std::uint8_t {
    WalkMain = 1,     // the scan and writer's walk of the main code
    WalkEntry = 2,    // the walk of the entry code
    WalkChecker = 4,  // the model checker's walk
};

struct InstructionInfo {
    std::uint16_t code;
    std::string_view name;    // the instruction's name, e.g. "Jump"
    std::string_view prefix;  // keyword prefix text of the listing, e.g. "    Jump( :L"
    OperandForm form;
    LengthRule rule;
    std::uint16_t baseLength;
    std::uint8_t countOffset;
    std::uint8_t itemSize;    // bytes of one counted element (CrashOctTree: of one node)
    std::uint8_t walks;
    std::array<OperandField, 16> fields;
    // Keyword of the assembler dialect where it is not the prefix's
    // (instructions only the assembler writes, which have no prefix text).
    std::string_view keyword = {};
    // False for a code whose keyword reads back as another row's code (the
    // assembler writes 0x14 for "shadedcolor(", never 0x50).
    bool ownsKeyword = true;

    constexpr std::span<const OperandField> Fields() const {
        std::size_t n = 0;
        while (n < fields.size() && fields[n].type != FieldType::None) ++n;
        return {fields.data(), n};
    }
};

// Row of the table for a code, or nullptr for a code the system does not name.
const InstructionInfo* FindInstruction(std::uint16_t code);

// Every row, in ascending code order.
std::span<const InstructionInfo> AllInstructions();

// Prefix text of the keyword table. Entry 200 is the separator line; entries
// 0, 1 and 3 name the inline data tables; a code without an entry gives "".
std::string_view KeywordText(int code);

// Whether a walk knows the code. The main code knows every named code except
// 0x4F, 0x6B and 0x8E; the entry code knows a fixed subset (including 0x8E);
// the inline data table words 0x0000 to 0x0003 belong to both.
bool IsWalkedCode(std::uint16_t code, bool inEntryCode);

// Whether the model checker's walk knows the word (it has its own, older set).
bool IsCheckerCode(std::uint16_t code);

// Length of the instruction that starts at the first byte of `instruction`
// (the code word included), from the table's rule. Empty when the code has
// no length rule, when the bytes holding a count or length field are missing,
// or when a length field gives less than 2 bytes.
std::optional<std::uint32_t> InstructionLength(std::uint16_t code, std::span<const std::uint8_t> instruction);
// The same for a row already looked up.
std::optional<std::uint32_t> InstructionLength(const InstructionInfo& row, std::span<const std::uint8_t> instruction);

// The most bytes one instruction can take: the largest count or length
// field any row allows.
std::uint32_t LongestInstructionLength();

// Keyword of the assembler dialect for a code: the row's own keyword, or
// the prefix text without its indentation, in lower case, up to and
// including "(" ("jump(", "return").
std::string AssemblerKeyword(std::uint16_t code);

// Inline data tables, recognised directly after a Jump (0x0D) by their
// first word.
enum class DataTableKind : std::uint8_t {
    Interpolation,  // first word 0x0000
    Translation,    // first word 0x0001
    Rotation,       // first word 0x0003
};

inline constexpr std::uint8_t kLayoutCfsDefault = 8;
inline constexpr std::uint8_t kLayoutRiff = 11;

// The 0x0002 word and four int16 of a layout 11 interpolate table.
inline constexpr std::uint32_t kLayout11InterpolateLength = 10;

// Length of a table whose count field holds `rows`: 14 + 4 rows,
// 72 + 16 rows or 72 + 20 rows.
std::uint32_t DataTableRowsLength(DataTableKind kind, std::uint32_t rows);

// Light types named in a Light comment; "Unidentified type" otherwise.
std::string_view LightTypeText(std::uint16_t type);

}  // namespace quorvel
