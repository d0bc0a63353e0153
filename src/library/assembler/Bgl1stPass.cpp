// First pass: checks every statement's keyword and parameter count, sizes it
// and records the labels. Parameters are counted, not converted, except the
// counts inside the data tables.
#include "library/assembler/Bgl1stPass.hpp"

#include "library/assembler/label_table.hpp"
#include "library/assembler/statement_table.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/dialect_limits.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

// These are the non-zero results FirstPassStatement returns on acceptance: 9 for a label, 1 for a
// comment and 2 for an instruction, because 0 means rejected.
constexpr int kAcceptedLabel = 9;
constexpr int kAcceptedComment = 1;
constexpr int kAcceptedInstruction = 2;

// Rejection stores the code in state.errorCode and returns 0, so every sizing helper can end with
// `return Reject(...)` and hand the rejected result straight up.
int Reject(AssemblyState& state, int code) {
    state.errorCode = code;
    return 0;
}

// Tokens are discarded unchecked, so a ")" among them is consumed like any other token.
void Skip(AssemblyState& state, int tokens) {
    for (int i = 0; i < tokens; ++i) NextToken(state);
}

// Reads one more token, which must be ")".
bool ClosingFollows(AssemblyState& state) { return NextToken(state) == ")"; }

// Counts groups of `size` tokens up to the ")" that stands where a group
// would begin. A ")" inside a group also ends the statement (the second pass
// then rejects the short group), and so does the end of the file.
std::uint32_t CountGroups(AssemblyState& state, int size) {
    // With size 3 and the tokens "1 2 3 4 5 )", the first group is 1 2 3 and the second starts at
    // 4, so the ")" after 5 returns 2. The short group is counted.
    std::uint32_t groups = 0;
    for (;;) {
        std::string_view first = NextToken(state);
        // An empty token marks the end only when InputExhausted confirms it, so an empty token
        // read mid-input is still counted.
        if (first == ")" || (first.empty() && InputExhausted(state))) return groups;
        ++groups;
        for (int i = 1; i < size; ++i) {
            std::string_view token = NextToken(state);
            if (token == ")" || (token.empty() && InputExhausted(state))) return groups;
        }
    }
}

// Counts tokens up to ")".
std::uint32_t CountValues(AssemblyState& state) { return CountGroups(state, 1); }

// Only accepted instructions move the location counter, so the label offsets recorded in later
// statements depend on each size added here.
int Accept(AssemblyState& state, std::uint32_t size) {
    state.locationCounter += static_cast<std::int32_t>(size);
    return kAcceptedInstruction;
}

// The first character of the area code picks the area's size, e.g. "5" gives 12 bytes. Any other
// character gives 0, and the area is accepted with size 0 rather than rejected.
int AreaSize(char codeChar) {
    switch (codeChar) {
        case '4': case '7': case 'a': return 11;
        case '5': case '8': case 'b': return 12;
        case '6': case '9': case 'c': return 14;
        default: return 0;
    }
}

// The attribute picks how many more tokens are skipped, and the size stays fixed. On an unknown
// attribute, the rest of the statement is skipped, unless the attribute was already the closing
// ")", and the statement is rejected with badAttribute.
int SizeWithAttribute(AssemblyState& state, std::string_view attribute, const char* first, int firstMore,
                      const char* second, int secondMore, int badAttribute, std::uint32_t size) {
    if (attribute == first) {
        Skip(state, firstMore);
    } else if (attribute == second) {
        Skip(state, secondMore);
    } else {
        if (attribute != ")") SkipToClosingParenthesis(state);
        return Reject(state, badAttribute);
    }
    return Accept(state, size);
}

// Only attribute "m" is sized. "a" gets its own error, and anything else gets kErrAttributeAM.
// After `leading` tokens, vertices are counted in groups of vertexTokens, and CountedLength turns
// that count into bytes.
int SizePolygon(AssemblyState& state, const StatementRule& rule, int leading, int vertexTokens) {
    std::string_view attribute = NextToken(state);
    if (attribute != "m") {
        int code = attribute == "a" ? kErrAutomaticVectors : kErrAttributeAM;
        if (attribute != ")") SkipToClosingParenthesis(state);
        return Reject(state, code);
    }
    Skip(state, leading);
    return Accept(state, CountedLength(rule.code, CountGroups(state, vertexTokens)));
}

// A list with no entries, where ")" directly follows the int32 value, is rejected. Each entry
// takes entryTokens tokens.
int SizeList(AssemblyState& state, const StatementRule& rule, int entryTokens) {
    NextToken(state);  // the list's int32 value
    std::uint32_t entries = CountGroups(state, entryTokens);
    if (entries == 0) return Reject(state, kErrParenthesisExpected);
    return Accept(state, CountedLength(rule.code, entries));
}

// Six parameters come before the file name. Quotes are removed before the name is measured.
int SizeLoadBitmap(AssemblyState& state, const StatementRule& rule) {
    Skip(state, 6);
    std::string_view name = NextToken(state);
    if (!name.empty() && name.front() == '"') name = StripQuotes(name);
    std::uint32_t length = static_cast<std::uint32_t>(name.size());
    // The name area is always even and at least one byte longer than the name: 5 characters take 6
    // bytes, and 4 characters also take 6.
    return Accept(state, CountedLength(rule.code, 0) + length + (length % 2 == 1 ? 1 : 2));
}

// A data table: `leading` tokens, a count c, c * `perRow` values, then ")".
int SizeDataTable(AssemblyState& state, DataTableKind kind, int leading, int perRow) {
    // The count is range-checked before any values are read. The largest count, 0xFFFF rows times
    // 5 values per row, fits in uint32, so the loop bound cannot overflow.
    Skip(state, leading);
    auto count = ReadInteger(state);
    if (!count.ok()) {
        RejectConversion(state, count);
        return Reject(state, kErrInvalidDataTable);
    }
    // If the rejected integer token was itself ")", the statement is already closed and nothing
    // more is skipped.
    if (count.value < 0 || count.value > 0xFFFF) {
        if (count.token != ")") SkipToClosingParenthesis(state);
        return Reject(state, kErrInvalidDataTable);
    }
    auto rows = static_cast<std::uint32_t>(count.value);
    // For a translation table with 3 rows, this reads 3 * 4 = 12 values. An early ")" or the end
    // of input means the table is short.
    for (std::uint32_t i = 0; i < rows * static_cast<std::uint32_t>(perRow); ++i) {
        if (NextToken(state) == ")" || InputExhausted(state)) return Reject(state, kErrInvalidDataTable);
    }
    // Exactly rows * perRow values must come before ")", so a table with an extra value is
    // rejected as well.
    if (!ClosingFollows(state)) return Reject(state, kErrInvalidDataTable);
    return Accept(state, DataTableRowsLength(kind, rows));
}

// A form whose parameters are counted, then ")".
int SizeByParameters(AssemblyState& state, const StatementRule& rule, std::uint32_t size) {
    // Exactly rule.parameters tokens are taken before ")" is required, so a statement with more
    // parameters fails the check.
    Skip(state, rule.parameters);
    if (!ClosingFollows(state)) return Reject(state, kErrParenthesisExpected);
    return Accept(state, size);
}

// The first pass's reading of each operand form.
int SizeInstruction(AssemblyState& state, const StatementRule& rule) {
    using F = OperandForm;
    // Forms that are read field by field are sized here from the parameter count, which is why the
    // switch's default case skips them.
    if (ReadsFieldByField(rule.form)) return SizeByParameters(state, rule, FixedLength(rule));
    switch (rule.form) {
        case F::Bare: return Accept(state, FixedLength(rule));
        case F::ColourPair:
        case F::RgbColour:
        case F::Brightness:
        case F::LibraryObject:
        case F::Bitmap: return SizeByParameters(state, rule, FixedLength(rule));
        case F::Light:
            // "p" is followed by 13 more tokens and "m" by 14.
            return SizeWithAttribute(state, NextToken(state), "p", 13, "m", 14, kErrAttributePM, FixedLength(rule));
        case F::VectorJump:
            NextToken(state);  // the label
            // The label token comes before the p/m attribute.
            return SizeWithAttribute(state, NextToken(state), "p", 3, "m", 4, kErrAttributePM, FixedLength(rule));
        case F::TransformMat:
            // "a" is followed by 6 more tokens and "m" by 12.
            return SizeWithAttribute(state, NextToken(state), "a", 6, "m", 12, kErrAttributeAM, FixedLength(rule));
        case F::RefPt: {
            // Only the modes "abs", "agl" and "nsi" are sized. Any other mode is rejected as an
            // unknown command.
            std::string_view mode = NextToken(state);
            // The comma operator skips the tokens first and then returns Accept's result.
            if (mode == "abs") return Skip(state, 7), Accept(state, FixedLength(rule));
            if (mode == "agl") return Skip(state, 6), Accept(state, FixedLength(rule));
            // The "nsi" form is sized by the RefPoint instruction's base length instead of this
            // rule's fixed length.
            if (mode == "nsi") return Skip(state, 4), Accept(state, FindInstruction(op::RefPoint)->baseLength);
            return Reject(state, kErrUnknownCommand);
        }
        // Texture variants take 3 tokens per vertex, and vector variants have 6 leading tokens
        // instead of 4.
        case F::Poly: return SizePolygon(state, rule, 4, 1);
        case F::TexPoly: return SizePolygon(state, rule, 4, 3);
        case F::VecPoly: return SizePolygon(state, rule, 6, 1);
        case F::TexVecPoly: return SizePolygon(state, rule, 6, 3);
        case F::Points: {
            NextToken(state);  // first point number
            // After the first point number, each point is a triple. More than
            // kMaxPointsPerStatement points is rejected.
            std::uint32_t n = CountGroups(state, 3);
            if (n > kMaxPointsPerStatement) return Reject(state, kErrUnknownCommand);
            return Accept(state, CountedLength(rule.code, n));
        }
        case F::VecPoints: {
            std::string_view first = NextToken(state);
            std::uint32_t n = 0;
            // "a" means triples follow. A token starting with a digit means groups of six follow
            // after it. Any other first token is rejected.
            if (first == "a") n = CountGroups(state, 3);
            else if (!first.empty() && first.front() >= '0' && first.front() <= '9') n = CountGroups(state, 6);
            else return Reject(state, kErrUnknownCommand);
            if (n > kMaxVecPointsPerStatement) return Reject(state, kErrUnknownCommand);
            return Accept(state, CountedLength(rule.code, n));
        }
        case F::TriangleList:
        case F::LineList: {
            // For "0 1 2 )", the first vertex 0 is read here and CountValues counts the remaining
            // 2 values.
            NextToken(state);  // first vertex
            return Accept(state, CountedLength(rule.code, CountValues(state)));
        }
        // Vertex and texture entries take 8 tokens each, and material entries take 17.
        case F::VertexList: return SizeList(state, rule, 8);
        case F::MaterialList: return SizeList(state, rule, 17);
        case F::TextureList: return SizeList(state, rule, 8);
        case F::LoadBitMap: return SizeLoadBitmap(state, rule);
        default: break;  // the forms read field by field, and those that are no statement
    }
    return Reject(state, kErrUnknownCommand);
}

int SizeStatement(AssemblyState& state, const StatementRule& rule) {
    using K = StatementKind;
    switch (rule.kind) {
        case K::Instruction: return SizeInstruction(state, rule);
        // A comment is accepted without moving the location counter.
        case K::Comment: return kAcceptedComment;
        case K::Header:
        case K::LatRange:
            // Header and LatRange contribute 0 bytes but must have exactly their parameters before
            // ")".
            return SizeByParameters(state, rule, 0);  // not counted: the code starts after them
        case K::Area: {
            std::string_view code = NextToken(state);
            // An empty area code becomes a blank, which AreaSize maps to 0.
            char codeChar = code.empty() ? ' ' : code.front();
            Skip(state, 3);
            return Accept(state, static_cast<std::uint32_t>(AreaSize(codeChar)));
        }
        // Raw data sizes by element count: "1.0 2.0 )" as reals adds 8 bytes, and as words adds 4.
        case K::RawBytes: return Accept(state, CountValues(state));
        case K::RawWords:
        case K::RawHexWords: return Accept(state, 2 * CountValues(state));
        case K::RawReals: return Accept(state, 4 * CountValues(state));
        // Interpolation tables have 6 leading tokens and 2 values per row. Translation tables have
        // 17 and 4, and rotation tables have 17 and 5.
        case K::InterpolateData: return SizeDataTable(state, DataTableKind::Interpolation, 6, 2);
        case K::AnimTransData: return SizeDataTable(state, DataTableKind::Translation, 17, 4);
        case K::AnimRotateData: return SizeDataTable(state, DataTableKind::Rotation, 17, 5);
        case K::EndArea: {
            // The ":" label and areaLength are set before the end word is counted, so both hold
            // the end word's offset, not the area length including it.
            int rc = AddLabel(state, ":", state.locationCounter);
            if (rc != 0) return Reject(state, rc);
            state.areaLength = state.locationCounter;
            return Accept(state, 2);  // the end word the second pass writes
        }
    }
    // This is reached only for a kind outside the switch.
    return Reject(state, kErrUnknownCommand);
}

}  // namespace

int FirstPassStatement(AssemblyState& state, char firstChar, std::string_view keyword) {
    // The code is preset so state.errorCode holds a code on rejection. Accepted statements leave
    // it set, so it is meaningful only when the result is 0.
    state.errorCode = kErrUnknownCommand;
    if (firstChar == ':') {
        // A label takes the current offset and does not move the counter. AddLabel's non-zero code
        // becomes the rejection code.
        int rc = AddLabel(state, keyword, state.locationCounter);
        if (rc != 0) return Reject(state, rc);
        return kAcceptedLabel;
    }
    if (firstChar == ';') return kAcceptedComment;
    const StatementRule* rule = FindStatement(keyword);
    // A keyword missing from the statement table is rejected as an unknown command.
    if (!rule) return Reject(state, kErrUnknownCommand);
    return SizeStatement(state, *rule);
}

}  // namespace quorvel::library
