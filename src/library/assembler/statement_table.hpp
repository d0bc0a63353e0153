// The statements both passes know: for each keyword the instruction code it
// writes and the operand form both passes read it by (or, for a statement
// that is not an instruction, its kind), and for the forms read field by
// field its operands in source order. Codes, keywords, forms, lengths and
// operand lists of instructions come from the instruction table; only the
// statements that are not instructions (and two second keywords) carry
// their own keyword here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/instruction_set.hpp"

namespace quorvel::library {

// What a statement is: an instruction of the table, read by its operand
// form, or one of the dialect's statements that are not instructions.
enum class StatementKind : std::uint8_t {
    Instruction,
    Header,          // header(: 160 bytes, not counted
    LatRange,        // latrange(: 10 bytes, not counted
    Area,            // area(
    RawBytes,        // dbd(
    RawWords,        // dwd(
    RawHexWords,     // dwx(
    RawReals,        // dr4(
    InterpolateData,
    AnimTransData,
    AnimRotateData,
    EndArea,         // enda
    Comment,         // set( (already a comment after preprocessing)
};

// Operand kinds of the forms read field by field, in source order.
enum class Operand : std::uint8_t {
    End = 0,
    Label16,  // 16-bit displacement from the instruction's first byte
    Label32,
    Var,      // simulator variable, 16 bits
    Int,      // integer, low 16 bits
    Int32,
    Angle,    // degrees to the 16-bit angle
    Real,     // 4-byte single
    Zero16,   // a zero word the source does not give
};

struct StatementRule {
    std::uint16_t code = 0;       // instruction code word written first (0: none)
    std::string keyword;          // lower case, "(" included
    StatementKind kind = StatementKind::Instruction;
    OperandForm form = OperandForm::Bare;  // an instruction's operand form
    std::uint8_t parameters = 0;  // parameters the first pass counts before ")"
    std::array<Operand, 16> operands{};  // the forms read field by field

    std::span<const Operand> Operands() const;
};

// Whether the operands of a form are read one per field of the instruction
// table, in order (labels, variables, integers, angles, reals).
bool ReadsFieldByField(OperandForm form);

// Keywords of the dialect's statements that are not instructions; the
// preprocessor watches some of them too.
inline constexpr std::string_view kHeaderKeyword = "header(";
inline constexpr std::string_view kLatRangeKeyword = "latrange(";
inline constexpr std::string_view kAreaKeyword = "area(";
inline constexpr std::string_view kEndAreaKeyword = "enda";
inline constexpr std::string_view kSetKeyword = "set(";
inline constexpr std::string_view kBglKeyword = "bgl";  // a second keyword of Perspective

// The rule of a keyword (lower case, "(" included), or nullptr.
const StatementRule* FindStatement(std::string_view keyword);

// Every rule.
std::span<const StatementRule> AllStatements();

// The keyword of a rule.
std::string_view StatementKeyword(const StatementRule& rule);

// Length of the instruction a fixed-length rule writes, from the instruction
// table.
std::uint32_t FixedLength(const StatementRule& rule);

// Length of a counted instruction (points, polygons, lists) with `items`
// elements, from the instruction table's base length and element size.
std::uint32_t CountedLength(std::uint16_t code, std::uint32_t items);

// Bytes an operand kind takes in the instruction.
std::uint32_t OperandWidth(Operand kind);

}  // namespace quorvel::library
