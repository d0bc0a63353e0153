// Small files for the output tests: the raw .bgl file an assembly leaves
// (length, code, end word) and .air files of typed records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testkit {

// A .bgl file around code; lengthField overrides the stored length.
std::vector<std::uint8_t> BuildBglFile(const std::vector<std::uint8_t>& code,
                                       std::optional<std::int32_t> lengthField = std::nullopt);

struct AirRecordSpec {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};
// A text record's data: the text and one zero byte.
AirRecordSpec AirText(std::uint32_t type, const std::string& text);
// A numeric record of n patterned bytes.
AirRecordSpec AirNumeric(std::uint32_t type, std::size_t n);
std::vector<std::uint8_t> BuildAirFile(const std::vector<AirRecordSpec>& records);
// The bytes one record takes in a file.
std::vector<std::uint8_t> AirRecordBytes(const AirRecordSpec& record);

// Code of exactly n bytes (n even, at least 4) that begins with Perspective,
// is Nops in between and ends with Return.
std::vector<std::uint8_t> CodeOfLength(std::size_t n);

}  // namespace quorvel::testkit
