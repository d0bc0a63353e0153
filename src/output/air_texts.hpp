// The four texts of an aircraft's .air file (title, model description,
// model specification, tail number). The file is a run of records: 32-bit
// type, 32-bit data length n, n data bytes. Text records (types 1 to 4) hold
// the text and one zero byte; every other record is carried over unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "output/output_result.hpp"

namespace quorvel {

struct AirTexts {
    std::string title;                            // type 1
    std::vector<std::string> descriptionLines;    // type 2
    std::vector<std::string> specificationLines;  // type 3
    std::string tailNumber;                       // type 4
};

struct AirRecord {
    std::uint32_t type = 0;
    std::size_t offset = 0;  // of the type field
    std::uint32_t dataLength = 0;
};

// Every record from offset 0 to the end; nothing when a record (its header
// or its data) runs past the end of the file.
std::optional<std::vector<AirRecord>> ParseAirRecords(Bytes file);

// The texts as the tab shows them: a text ends at its first zero byte;
// the two long texts are split into lines at CR LF (or a lone CR or LF).
AirTexts TextsFromAir(Bytes file, const std::vector<AirRecord>& records);

std::vector<std::string> SplitMemoLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinMemoLines(const std::vector<std::string>& lines);

// The new file: the four text records first, in the order 1 to 4, then
// every other record of the old file byte for byte, in its order.
std::vector<std::uint8_t> BuildAirFile(Bytes oldFile, const std::vector<AirRecord>& records, const AirTexts& texts);

// The texts of an .air file; outcome Done when they were read, Failed (with
// the message, path and reason) when the file cannot be read or is damaged.
struct AirTextsRead {
    OutputOutcome outcome;
    AirTexts texts;
    bool Read() const { return outcome.status == OutputStatus::Done; }
};
AirTextsRead ReadAirTexts(const std::string& path);

// Rewrites the file at path with the texts; the old file stays as it was
// unless the new one is complete.
OutputOutcome WriteAirTexts(const std::string& path, const AirTexts& texts);

struct OpenedAirFile {
    OutputOutcome outcome;  // Done, Cancelled (the dialog), or why it was not read
    std::string path;
    AirTexts texts;
};

// The Open command of the .air tab: asks for the file ("Select .air File",
// starting in AirDialogFolder(modelDir)) and reads its texts.
OpenedAirFile OpenAirFile(const std::string& modelDir, UiPort& ui);

// The folder the .air open dialog starts in: the aircraft's folder when the
// model's folder lies in its "model" folder, else the model's folder.
std::string AirDialogFolder(const std::string& modelDir);

}  // namespace quorvel
