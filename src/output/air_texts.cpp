/*
 * Edits the four text records of an .air file. The file is a run of records, each holding a 32-bit
 * type, a 32-bit data length and that many data bytes. Types 1 to 4 hold the title, description,
 * specification and tail number as zero-ended text. Reading splits the description and
 * specification into lines. Writing re-reads the file through AtomicFileWriter and rebuilds it
 * with the four text records first, followed by every other record copied byte for byte.
 */
#include "output/air_texts.hpp"

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "output/output_texts.hpp"

namespace quorvel {

namespace {

constexpr std::uint32_t kTitle = 1;
constexpr std::uint32_t kDescription = 2;
constexpr std::uint32_t kSpecification = 3;
constexpr std::uint32_t kTailNumber = 4;

bool IsTextRecord(std::uint32_t type) { return type >= kTitle && type <= kTailNumber; }

// Data starts 8 bytes past the record header. The text ends at the first zero byte, or at the
// data's end if there is none. This relies on ParseAirRecords having checked the record's bounds.
std::string DataText(Bytes file, const AirRecord& r) {
    const char* p = reinterpret_cast<const char*>(file.data()) + r.offset + 8;
    std::string_view data(p, r.dataLength);
    return std::string(data.substr(0, data.find('\0')));
}

// Little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutTextRecord(std::vector<std::uint8_t>& out, std::uint32_t type, const std::string& text) {
    PutU32(out, type);
    // The length counts the closing zero, so an empty text is stored with length 1.
    PutU32(out, static_cast<std::uint32_t>(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

// If any header or data block runs past the end, the whole parse is empty. An empty file gives an
// empty list. A record at offset 0 with length 5 puts the next header at offset 13.
std::optional<std::vector<AirRecord>> ParseAirRecords(Bytes file) {
    std::vector<AirRecord> records;
    std::size_t at = 0;
    while (at < file.size()) {
        auto type = ReadU32(file, static_cast<std::int64_t>(at));
        auto length = ReadU32(file, static_cast<std::int64_t>(at) + 4);
        if (!type || !length || !HasBytes(file, static_cast<std::int64_t>(at) + 8, *length)) return std::nullopt;
        records.push_back({*type, at, *length});
        at += 8 + static_cast<std::size_t>(*length);
    }
    return records;
}

// CR, LF and CRLF each end one line. A trailing ending adds no empty line, so "a\n\nb" gives "a",
// "", "b" and "a\r\nb\n" gives "a", "b".
std::vector<std::string> SplitMemoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Every line, the last included, gets CRLF. SplitMemoLines therefore returns the same lines from
// the joined text.
std::string JoinMemoLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// If a type appears twice, the later record replaces the earlier one. Records of any other type
// are ignored.
AirTexts TextsFromAir(Bytes file, const std::vector<AirRecord>& records) {
    AirTexts t;
    for (const auto& r : records) {
        switch (r.type) {
            case kTitle: t.title = DataText(file, r); break;
            case kDescription: t.descriptionLines = SplitMemoLines(DataText(file, r)); break;
            case kSpecification: t.specificationLines = SplitMemoLines(DataText(file, r)); break;
            case kTailNumber: t.tailNumber = DataText(file, r); break;
            default: break;
        }
    }
    return t;
}

// Every type 1 to 4 record in the old file is dropped, duplicates included, and exactly one of
// each is written in order 1 to 4. A file that lacked them gains all four. The records must come
// from ParseAirRecords on oldFile so their offsets lie inside it.
std::vector<std::uint8_t> BuildAirFile(Bytes oldFile, const std::vector<AirRecord>& records, const AirTexts& texts) {
    std::vector<std::uint8_t> out;
    out.reserve(oldFile.size() + texts.title.size() + texts.tailNumber.size() + 64);
    PutTextRecord(out, kTitle, texts.title);
    PutTextRecord(out, kDescription, JoinMemoLines(texts.descriptionLines));
    PutTextRecord(out, kSpecification, JoinMemoLines(texts.specificationLines));
    PutTextRecord(out, kTailNumber, texts.tailNumber);
    // Every other record, type 0 included, is kept as it stands.
    for (const auto& r : records) {
        if (IsTextRecord(r.type)) continue;
        auto from = oldFile.begin() + static_cast<std::ptrdiff_t>(r.offset);
        out.insert(out.end(), from, from + 8 + static_cast<std::ptrdiff_t>(r.dataLength));
    }
    return out;
}

AirTextsRead ReadAirTexts(const std::string& path) {
    std::string reason;
    auto file = ReadWholeFile(path, &reason);
    // A file that cannot be read and a record that runs past the end both report Failed with the
    // path and default texts.
    if (!file) return {StoppedWith(OutputStatus::Failed, kCouldNotOpenAir, path, reason), {}};
    auto records = ParseAirRecords(*file);
    if (!records) return {StoppedWith(OutputStatus::Failed, kAirRecordPastEnd, path), {}};
    AirTextsRead read;
    read.outcome.status = OutputStatus::Done;
    read.texts = TextsFromAir(*file, *records);
    return read;
}

OutputOutcome WriteAirTexts(const std::string& path, const AirTexts& texts) {
    // Locked from the read to the rename, so that the records carried over
    // are the ones of the file replaced.
    AtomicFileWriter writer(path);
    if (!writer.Open()) return StoppedWith(OutputStatus::Failed, kCouldNotWriteAir, path, writer.FailureReason());
    std::string reason;
    auto file = ReadWholeFile(writer.TargetPath(), &reason);
    // Records are parsed again here, not taken from an earlier read, so the records copied come
    // from the file as it is at write time.
    if (!file) return StoppedWith(OutputStatus::Failed, kCouldNotOpenAir, path, reason);
    auto records = ParseAirRecords(*file);
    if (!records) return StoppedWith(OutputStatus::Failed, kAirRecordPastEnd, path);
    std::vector<std::uint8_t> bytes = BuildAirFile(*file, *records, texts);
    if (!writer.Write(bytes.data(), bytes.size()) || !writer.Commit())
        return StoppedWith(OutputStatus::Failed, kCouldNotWriteAir, path, writer.FailureReason());
    OutputOutcome o;
    o.status = OutputStatus::Done;
    o.statusText = std::string(kAirFileUpdated);
    o.writtenPath = path;
    return o;
}

OpenedAirFile OpenAirFile(const std::string& modelDir, UiPort& ui) {
    FileDialogRequest dialog;
    dialog.title = std::string(kAirDialogTitle);
    dialog.filter = std::string(kAirDialogFilter);
    dialog.initialDir = AirDialogFolder(modelDir);
    auto chosen = ui.AskOpenFile(dialog);
    OpenedAirFile opened;
    // A dismissed dialog or an empty choice is Cancelled and sets no path. Otherwise the path is
    // set even when the read fails.
    if (!chosen || chosen->empty()) {
        opened.outcome.status = OutputStatus::Cancelled;
        return opened;
    }
    AirTextsRead read = ReadAirTexts(*chosen);
    opened.outcome = std::move(read.outcome);
    opened.path = *chosen;
    opened.texts = std::move(read.texts);
    return opened;
}

// Cuts the folder just after the separator that begins the first separator-plus-"model". With '/',
// "/sim/models/plane" gives "/sim/". With no such match, the folder is returned unchanged.
std::string AirDialogFolder(const std::string& modelDir) {
    std::string marker = std::string(1, PathSeparator()) + "model";
    auto at = modelDir.find(marker);
    if (at == std::string::npos) return modelDir;
    return modelDir.substr(0, at + 1);
}

}  // namespace quorvel
