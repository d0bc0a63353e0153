// Statements whose operands map one to one onto the instruction's fields.
#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

int EncodeFields(AssemblyState& state, const StatementRule& rule) {
    const std::int32_t base = state.locationCounter;
    PutU16(state, rule.code);
    for (Operand kind : rule.Operands()) {
        switch (kind) {
            case Operand::Label16:
            case Operand::Label32:
                if (!TakeLabel(state, base, kind == Operand::Label16 ? 16 : 32)) return 0;
                break;
            case Operand::Var: {
                auto v = TakeVariable(state);
                if (!v) return 0;
                PutU16(state, *v);
                break;
            }
            case Operand::Int: {
                auto v = TakeInteger(state);
                if (!v) return 0;
                PutU16(state, static_cast<std::uint16_t>(*v));
                break;
            }
            case Operand::Int32: {
                auto v = TakeInteger(state);
                if (!v) return 0;
                PutU32(state, static_cast<std::uint32_t>(*v));
                break;
            }
            case Operand::Angle: {
                auto v = TakeAngle(state);
                if (!v) return 0;
                PutU16(state, static_cast<std::uint16_t>(*v));
                break;
            }
            case Operand::Real: {
                auto v = TakeReal(state);
                if (!v) return 0;
                PutF32(state, static_cast<float>(*v));
                break;
            }
            case Operand::Zero16: PutU16(state, 0); break;
            case Operand::End: break;
        }
    }
    if (rule.closingRead && NextToken(state) != ")") return Fail(state, kErrParenthesisExpected);
    return Accepted(state, FixedLength(rule));
}

}  // namespace quorvel::library
