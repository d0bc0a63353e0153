/*
 * Turns the bytes at a file offset into a DecodedInstruction. The code word picks the table entry,
 * and that entry's length rule sizes the instruction. Each operand field is then read, in table
 * order, into the field array.
 */
#include "listing/instruction_decode.hpp"

#include "model/operand_values.hpp"

namespace quorvel {

std::optional<DecodedInstruction> DecodeInstruction(Bytes file, std::int64_t offset) {
    auto code = ReadU16(file, offset);
    if (!code) return std::nullopt;
    const InstructionInfo* info = FindInstruction(*code);
    if (!info) return std::nullopt;
    if (offset < 0 || offset >= static_cast<std::int64_t>(file.size())) return std::nullopt;
    Bytes rest = file.subspan(static_cast<std::size_t>(offset));
    auto length = InstructionLength(*info, rest);
    if (!length || *length > rest.size()) return std::nullopt;

    DecodedInstruction d;
    d.info = info;
    d.code = *code;
    d.offset = offset;
    d.length = *length;
    d.bytes = rest.first(*length);
    const std::uint8_t* p = d.bytes.data();
    for (const OperandField& f : info->Fields()) {
        FieldValue& v = d.field[static_cast<std::size_t>(d.fieldCount++)];
        // A field that ends past the length gets no value but still takes its slot, so indexes
        // keep matching the table.
        if (f.offset + OperandWidth(f) > d.length) {
            d.fieldsComplete = false;
            continue;
        }
        if (f.type == FieldType::Float32) v.r = OperandReal(f, p);
        else v.i = OperandInteger(f, p);
    }
    return d;
}

}  // namespace quorvel
