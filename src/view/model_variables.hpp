// The variables a model's code reads to decide what it draws (conditions,
// animated calls, colours held in variables), each with the range a control
// for it offers: the variable's own range widened to every bound the code
// tests it against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"

namespace quorvel {

struct ModelVariable {
    std::uint16_t variable = 0;
    std::string name;  // "#wheels", or "0x02A0" for a variable without a name
    std::int32_t minimum = 0;
    std::int32_t maximum = 1;
    std::int32_t standing = 0;  // its value in the standing state
};

// In ascending variable number. Reads the instructions the scan walked.
std::vector<ModelVariable> VariablesTheModelReads(const ModelSession& session, Bytes file);

}  // namespace quorvel
