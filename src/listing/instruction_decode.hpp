// Decoding one instruction: its bytes cut out of the model and its operand
// fields read in the order of the instruction table. The formatters work on
// the decoded fields only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/byte_reader.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

struct FieldValue {
    std::int64_t i = 0;  // integer fields (signed or unsigned as typed); Chars and Items: offset in the instruction
    double r = 0;        // Float32 fields
};

struct DecodedInstruction {
    const InstructionInfo* info = nullptr;
    std::uint16_t code = 0;
    std::int64_t offset = 0;     // file offset of the code word
    std::uint32_t length = 0;    // from the table's length rule
    Bytes bytes;                 // the whole instruction
    std::array<FieldValue, 16> field;
    int fieldCount = 0;
    // False when a length field leaves some of the fixed fields outside the
    // instruction (a LoadBitMap shorter than 12 bytes, say).
    bool fieldsComplete = true;

    std::int64_t Int(int k) const { return field[static_cast<std::size_t>(k)].i; }
    double Real(int k) const { return field[static_cast<std::size_t>(k)].r; }
    // Target of a displacement field.
    std::int64_t Target(int k) const { return offset + Int(k); }
    // Byte position of counted element k (a point, vertex, index, entry).
    std::size_t Item(std::int64_t k) const {
        return info->baseLength + info->itemSize * static_cast<std::size_t>(k);
    }
    // Words and reals at a byte position inside the instruction (the caller
    // checks the position against length).
    std::uint16_t U16At(std::size_t at) const { return PeekU16(bytes.data() + at); }
    std::int16_t I16At(std::size_t at) const { return PeekI16(bytes.data() + at); }
    std::int32_t I32At(std::size_t at) const { return PeekI32(bytes.data() + at); }
    float F32At(std::size_t at) const { return PeekF32(bytes.data() + at); }
};

// Empty when the code has no length rule or the instruction does not lie
// wholly inside the file.
std::optional<DecodedInstruction> DecodeInstruction(Bytes file, std::int64_t offset);

}  // namespace quorvel
