/*
 * Reads one operand field of an instruction as a number, starting at the field's offset from the
 * code word and choosing the read by the field's type. OperandReal reads a Float32 field as a
 * float and sends every other type through OperandInteger.
 */
#include "model/operand_values.hpp"

#include "common/byte_reader.hpp"

namespace quorvel {

std::int64_t OperandInteger(const OperandField& f, const std::uint8_t* instruction) {
    const std::uint8_t* at = instruction + f.offset;
    switch (f.type) {
        case FieldType::Disp16:
        case FieldType::Int16:
        case FieldType::Angle:
        case FieldType::Unit16:
        case FieldType::Length: return PeekI16(at);
        case FieldType::UInt16:
        case FieldType::Var:
        case FieldType::Count:
        case FieldType::Unshown: return PeekU16(at);
        case FieldType::Disp32:
        case FieldType::Int32:
        case FieldType::Unit32: return PeekI32(at);
        // The cast truncates towards zero, so a stored 2.75 gives 2. OperandReal reads this type
        // itself to keep the fraction.
        case FieldType::Float32: return static_cast<std::int64_t>(PeekF32(at));
        case FieldType::Byte: return *at;
        case FieldType::Chars:
        // These fields have no single stored number, so the field's offset is returned and no
        // bytes are read.
        case FieldType::Items: return f.offset;
        case FieldType::None: break;
    }
    return 0;
}

double OperandReal(const OperandField& f, const std::uint8_t* instruction) {
    if (f.type == FieldType::Float32) return PeekF32(instruction + f.offset);
    return static_cast<double>(OperandInteger(f, instruction));
}

}  // namespace quorvel
