// Simulator variables: the named variables of the source dialect and the
// reader that turns a variable operand into its 16-bit word.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

struct NamedVariable {
    std::string_view name;  // "#rudder"
    std::uint16_t number;
    std::string_view meaning;
};

std::span<const NamedVariable> NamedVariables();

// Name of a variable number ("#wheels"), empty when it has none.
std::string_view VariableName(std::uint16_t number);

enum class VariableReadStatus {
    Ok,
    UnknownName,    // code -10, "Unknown Named Hex Variable"
    BadHexNumber,   // a malformed hexadecimal number: a conversion error
};

struct VariableReadResult {
    VariableReadStatus status;
    std::uint16_t value = 0;
};

// Reads one variable operand token (already lower-cased): "#name", "4c",
// "0x4c" or "#4c". Hexadecimal forms have at most four digits.
VariableReadResult ReadVariableToken(std::string_view token);

}  // namespace quorvel
