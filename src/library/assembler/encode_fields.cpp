// Statements whose operands map one to one onto the instruction's fields.
#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

namespace {

// The instruction's fields, without accepting it.
bool PutFields(AssemblyState& state, const StatementRule& rule) {
    // The base is taken before the code word so that labels are relative to the start of the
    // statement.
    const std::int32_t base = state.locationCounter;
    PutU16(state, rule.code);
    // Each operand kind in the rule's list writes one field in that order. It returns false at the
    // first field that fails, and the fields already written stay in the output.
    for (Operand kind : rule.Operands()) {
        switch (kind) {
            case Operand::Label16:
            case Operand::Label32:
                if (!TakeLabel(state, base, kind == Operand::Label16 ? 16 : 32)) return false;
                break;
            case Operand::Var: {
                auto v = TakeVariable(state);
                if (!v) return false;
                PutU16(state, *v);
                break;
            }
            case Operand::Int: {
                auto v = TakeInteger(state);
                if (!v) return false;
                // Int and Angle values are narrowed to 16 bits, and Int32 values are written at
                // full width.
                PutU16(state, static_cast<std::uint16_t>(*v));
                break;
            }
            case Operand::Int32: {
                auto v = TakeInteger(state);
                if (!v) return false;
                PutU32(state, static_cast<std::uint32_t>(*v));
                break;
            }
            case Operand::Angle: {
                auto v = TakeAngle(state);
                if (!v) return false;
                PutU16(state, static_cast<std::uint16_t>(*v));
                break;
            }
            case Operand::Real: {
                auto v = TakeReal(state);
                if (!v) return false;
                PutF32(state, static_cast<float>(*v));
                break;
            }
            // Zero16 reads no token and writes a zero word; End writes nothing.
            case Operand::Zero16: PutU16(state, 0); break;
            case Operand::End: break;
        }
    }
    return true;
}

}  // namespace

// The length accepted is the rule's fixed length, whatever the operands wrote.
int EncodeFields(AssemblyState& state, const StatementRule& rule) {
    if (!PutFields(state, rule)) return 0;
    return Accepted(state, FixedLength(rule));
}

// CrashStart reads its ")" itself.
int EncodeCrashStart(AssemblyState& state, const StatementRule& rule) {
    if (!PutFields(state, rule)) return 0;
    // Any token other than ")" after the fields fails the statement, with the fields already
    // written.
    if (NextToken(state) != ")") return Fail(state, kErrParenthesisExpected);
    return Accepted(state, FixedLength(rule));
}

}  // namespace quorvel::library
