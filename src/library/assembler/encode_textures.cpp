// Bitmap and LoadBitMap: texture names in fixed fields or counted text.
#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

namespace {

constexpr std::size_t kBitmapNameWidth = 8;
constexpr std::size_t kBitmapExtensionWidth = 4;  // "." and up to 3 characters

std::string_view Unquoted(std::string_view token) {
    return !token.empty() && token.front() == '"' ? StripQuotes(token) : token;
}

// LoadBitMap's flags token: letters for the high bits, the last character
// the number in bits 0-2 ("l1" is 129, "3" is 3).
std::uint16_t LoadBitmapFlags(std::string_view token) {
    if (token.empty()) return 0;
    int flags = 0;
    if (token.find('l') != std::string_view::npos) flags += 128;
    if (token.find('h') != std::string_view::npos) flags += 64;
    if (token.find('w') != std::string_view::npos) flags += 32;
    if (token.find('f') != std::string_view::npos) flags += 16;
    if (token.find('s') != std::string_view::npos) flags += 8;
    flags += static_cast<unsigned char>(token.back()) - '0';
    return static_cast<std::uint16_t>(flags);
}

}  // namespace

// bitmap( name.ext a b c d ): the name in 8 characters padded with padChar,
// "." and the extension in 4 padded with blanks, then two zero bytes.
int EncodeBitmap(AssemblyState& state, const StatementRule& rule) {
    std::string_view nameToken = NextToken(state);
    std::string_view name = Unquoted(nameToken);
    std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot > kBitmapNameWidth || name.size() - dot > kBitmapExtensionWidth) {
        if (nameToken != ")") SkipToClosingParenthesis(state);
        return Fail(state, kErrBitmapName);
    }
    PutU16(state, rule.code);
    for (int i = 0; i < 4; ++i) {
        auto v = TakeInteger(state);
        if (!v) return 0;
        PutU16(state, static_cast<std::uint16_t>(*v));
    }
    std::string base(name.substr(0, dot));
    base.resize(kBitmapNameWidth, state.padChar);
    std::string extension(name.substr(dot));
    extension.resize(kBitmapExtensionWidth, ' ');
    PutText(state, base);
    PutText(state, extension);
    PutZeros(state, 2);
    return Accepted(state, FixedLength(rule));
}

// loadbitmap( value flags c1 c0 c2 c3 "name" ): no ")" is read.
int EncodeLoadBitmap(AssemblyState& state, const StatementRule& rule) {
    PutU16(state, rule.code);
    auto value = TakeIntegerIn(state, 0, 0xFFFF);
    if (!value) return 0;
    std::uint16_t flags = LoadBitmapFlags(NextToken(state));
    auto c1 = TakePrefixedHex(state, 0xFFFF);
    if (!c1) return 0;
    std::array<std::int32_t, 3> c{};  // c0, c2, c3
    std::array<std::string, 3> tokens;
    for (std::size_t i = 0; i < 3; ++i) {
        auto v = ReadInteger(state);
        if (!v.ok()) return RejectConversion(state, v);
        c[i] = v.value;
        tokens[i] = v.token;
    }
    std::string_view name = Unquoted(NextToken(state));
    std::int64_t first = static_cast<std::int64_t>(*c1) * 256 + c[0];
    std::int64_t second = static_cast<std::int64_t>(c[2]) * 256 + c[1];
    if (c[0] < 0 || first > 0xFFFF) return RejectOutOfRange(state, tokens[0]), 0;
    if (c[1] < 0 || c[2] < 0 || second > 0xFFFF) return RejectOutOfRange(state, tokens[2]), 0;
    std::uint32_t padding = name.size() % 2 == 1 ? 1 : 2;
    std::uint32_t length = CountedLength(rule.code, 0) + static_cast<std::uint32_t>(name.size()) + padding;
    if (length > 0x7FFF) return RejectOutOfRange(state, "\"" + std::string(name) + "\""), 0;
    PutU16(state, static_cast<std::uint16_t>(length));
    PutU16(state, static_cast<std::uint16_t>(*value));
    PutU16(state, flags);
    PutU16(state, static_cast<std::uint16_t>(first));
    PutU16(state, static_cast<std::uint16_t>(second));
    PutText(state, name);
    PutZeros(state, padding);
    return Accepted(state, length);
}

}  // namespace quorvel::library
