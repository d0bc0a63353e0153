#include "listing/instruction_decode.hpp"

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
        if (f.offset + FieldWidth(f) > d.length) {
            d.fieldsComplete = false;
            continue;
        }
        const std::uint8_t* at = p + f.offset;
        switch (f.type) {
            case FieldType::Disp16:
            case FieldType::Int16:
            case FieldType::Angle:
            case FieldType::Unit16:
            case FieldType::Length: v.i = PeekI16(at); break;
            case FieldType::UInt16:
            case FieldType::Var:
            case FieldType::Count:
            case FieldType::Unshown: v.i = PeekU16(at); break;
            case FieldType::Disp32:
            case FieldType::Int32:
            case FieldType::Unit32: v.i = PeekI32(at); break;
            case FieldType::Float32: v.r = PeekF32(at); break;
            case FieldType::Byte: v.i = *at; break;
            case FieldType::Chars:
            case FieldType::Items: v.i = f.offset; break;
            case FieldType::None: break;
        }
    }
    return d;
}

}  // namespace quorvel
