// Reading one operand field of an instruction as the instruction table types
// it: the width of a field and its value, integer or real.
#pragma once

#include <cstdint>

#include "model/instruction_set.hpp"

namespace quorvel {

// Bytes a field takes; 0 for the counted items that end an instruction.
constexpr std::uint32_t OperandWidth(const OperandField& f) {
    switch (f.type) {
        case FieldType::Disp32:
        case FieldType::Int32:
        case FieldType::Unit32:
        case FieldType::Float32: return 4;
        case FieldType::Byte: return 1;
        case FieldType::Chars: return f.width;
        case FieldType::Items:
        case FieldType::None: return 0;
        default: return 2;
    }
}

// The field's integer value (signed or unsigned as typed; a Chars or Items
// field gives its offset in the instruction). `instruction` points at the
// code word and holds at least field.offset + OperandWidth(field) bytes.
std::int64_t OperandInteger(const OperandField& field, const std::uint8_t* instruction);

// A Float32 field's value; the integer value for any other field.
double OperandReal(const OperandField& field, const std::uint8_t* instruction);

}  // namespace quorvel
