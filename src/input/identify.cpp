/*
 * Recognises a model file's container layout from a few signature bytes and locates its code
 * block. MatchLayout sends a file starting with 'R' to the RIFF walk; otherwise a deciding byte,
 * taken from one of three offsets, picks a fixed-place layout, layout 1 with its header scale, or
 * the indirect layout 5/10 lookups. The match then gets its in-file check and, for layouts 2 to
 * 10, the end-of-block test. VerdictOf turns this into a verdict, and ApplyIdentification copies
 * the match into the session, clearing mdlFormat when the open stops. IdentifyModelFile wraps all
 * of this around a file source that it closes before returning.
 */
#include "input/identify.hpp"

#include <climits>
#include <cstdint>

#include "common/platform.hpp"
#include "input/mdl_format.hpp"
#include "model/model_file_limits.hpp"

namespace quorvel {

namespace {

// The offsets MatchLayout reads, in this order, to choose which layout test runs.
constexpr std::int64_t kDecidingByte1 = 2112;
constexpr std::int64_t kDecidingByte2 = 2604;
constexpr std::int64_t kDecidingByte3 = 2624;

// True only when the word can be read and equals value; a read past the end gives false.
bool WordIs(ByteSource& f, std::int64_t off, std::uint16_t value) {
    auto w = f.U16(off);
    return w && *w == value;
}

// The U32 at 56 plus 104, rounded down to a multiple of 4, gives a; an 'I' at a means layout 11.
// The 'B' is looked for at a+68, then a+72, and the length sits 4 bytes after it. Example: n = 10
// gives 114 & ~3 = 112, so 'B' is checked at 180, then 184.
void MatchRiff(ByteSource& f, LayoutMatch& m) {
    auto n = f.U32(56);
    if (!n) return;
    std::int64_t a = (static_cast<std::int64_t>(*n) + 104) & ~std::int64_t{3};
    m.mdlFormat = f.U8(a) == std::optional<std::uint8_t>('I') ? 11 : 0;
    std::int64_t k = a + 68;
    if (f.U8(k) != std::optional<std::uint8_t>('B')) {
        k = a + 72;
        if (f.U8(k) != std::optional<std::uint8_t>('B')) m.mdlFormat = 0;
    }
    auto len = f.I32(k + 4);
    // The block's offset k+8 must fit the 32-bit bglOffset field.
    if (!len || k + 8 > INT32_MAX) {
        m.mdlFormat = 0;
        return;
    }
    m.bglLength = *len;
    m.bglOffset = static_cast<std::int32_t>(k + 8);
}

// The U16 at 12344 is taken as the block's offset and is accepted only if the marker word stands
// there; on any failed read m is left as it was.
void MatchLayout10(ByteSource& f, LayoutMatch& m) {
    auto q = f.U16(12344);
    auto len = f.I32(LayoutOf(10).lengthFieldOffset);
    if (q && len && WordIs(f, *q, kMarkerWord)) {
        m.mdlFormat = 10;
        m.bglOffset = *q;
        m.bglLength = *len;
    }
}

// The word at 4150 points to a record whose word at +4 is the block's offset, whose word at +6
// must equal the check word at 4152, and whose I32 at +8 is the length. Example: d = 300 reads
// 304, 306 and 308. Any failing step falls back to layout 10.
void MatchLayout5Or10(ByteSource& f, LayoutMatch& m) {
    auto d = f.U16(4150);
    auto check = f.U16(4152);
    if (d && check) {
        auto blockAt = f.U16(*d + 4);
        auto check2 = f.U16(*d + 6);
        if (blockAt && check2 && *check2 == *check) {
            auto len = f.I32(*d + 8);
            if (len && WordIs(f, *blockAt, kMarkerWord)) {
                m.mdlFormat = 5;
                m.bglOffset = *blockAt;
                m.bglLength = *len;
                return;
            }
        }
    }
    MatchLayout10(f, m);
}

// A layout whose code block and length field stand at fixed places, and
// whose block opens with the marker word.
bool MatchFixed(ByteSource& f, LayoutMatch& m, MdlFormat format) {
    const LayoutInfo& l = LayoutOf(format);
    auto len = f.I32(l.lengthFieldOffset);
    if (!len || !WordIs(f, l.codeOffset, kMarkerWord)) return false;
    m.mdlFormat = format;
    m.bglOffset = l.codeOffset;
    m.bglLength = *len;
    return true;
}

// Example: offset 1000 and length 200 pass when the word at 1200 is 0, or when the word at 1198 is
// 0x0022.
bool EndsProperly(ByteSource& f, std::int64_t bglOffset, std::int64_t bglLength) {
    std::int64_t e = bglOffset + bglLength;
    return WordIs(f, e, 0x0000) || WordIs(f, e - 2, 0x0022);
}

}  // namespace

bool BlockEndsProperly(Bytes file, std::int64_t bglOffset, std::int64_t bglLength) {
    MemorySource source(file);
    return EndsProperly(source, bglOffset, bglLength);
}

// Wraps the bytes in a MemorySource so that both overloads run the same ByteSource tests.
LayoutMatch MatchLayout(Bytes file) {
    MemorySource source(file);
    return MatchLayout(source);
}

LayoutMatch MatchLayout(ByteSource& f) {
    LayoutMatch m;
    auto first = f.U8(0);
    if (first && *first == 'R') {
        MatchRiff(f, m);
    } else {
        // The deciding byte: 2112 when it is '1', else 2604 when it is 'F'
        // or 'C', else 2624.
        std::optional<std::uint8_t> deciding = f.U8(kDecidingByte1);
        if (deciding != std::optional<std::uint8_t>('1')) {
            auto b = f.U8(kDecidingByte2);
            deciding = (b == std::optional<std::uint8_t>('F') || b == std::optional<std::uint8_t>('C'))
                           ? b
                           : f.U8(kDecidingByte3);
        }
        if (!deciding) return m;
        switch (*deciding) {
            case '1':
                // Layout 2 is tried first, then layout 3. SettledLayout may later turn a layout 3
                // into 6 or 7.
                if (!MatchFixed(f, m, 2)) MatchFixed(f, m, 3);
                break;
            case 'F':
            case 'C': {
                // No marker word: the end test alone checks these blocks.
                const LayoutInfo& l = LayoutOf(*deciding == 'F' ? 4 : 8);
                // Without a readable length field, m stays at format 0.
                if (auto len = f.I32(l.lengthFieldOffset)) {
                    m.mdlFormat = l.format;
                    m.bglOffset = l.codeOffset;
                    m.bglLength = *len;
                }
                break;
            }
            case 'E': {
                const LayoutInfo& l = LayoutOf(1);
                auto len = f.I32(l.lengthFieldOffset);
                auto scale = f.I16(5342);
                if (len && scale) {
                    m.mdlFormat = 1;
                    m.bglOffset = l.codeOffset;
                    // The add is done unsigned so it wraps instead of overflowing. Example: a
                    // stored 100 gives 128.
                    m.bglLength = static_cast<std::int32_t>(static_cast<std::uint32_t>(*len) + 28u);
                    m.scaleExponent = *scale;
                    m.hasScaleExponent = true;
                }
                break;
            }
            // A zero deciding byte tries the indirect layout 5 record, then layout 10. Any other
            // byte tries layout 9.
            case 0x00: MatchLayout5Or10(f, m); break;
            default: MatchFixed(f, m, 9); break;
        }
    }
    if (m.mdlFormat == 0) return m;
    // Filled for every layout, but only layouts 1 and 11 depend on it alone, because VerdictOf
    // checks the end test first.
    m.blockInFile = m.bglLength >= 2 && f.Has(m.bglOffset, m.bglLength);
    if (m.mdlFormat >= 2 && m.mdlFormat <= 10) {
        m.endTested = true;
        // A length below 2 (one stored as 0xFFFFFFF0 reads as -16) cannot
        // end properly, whatever the words before the block hold.
        m.endTestPassed = m.bglLength >= 2 && EndsProperly(f, m.bglOffset, m.bglLength);
    }
    return m;
}

IdentifyVerdict VerdictOf(const LayoutMatch& m) {
    if (m.mdlFormat == 0) return IdentifyVerdict::NotRecognised;
    if (m.endTested && !m.endTestPassed) return IdentifyVerdict::BadBlockEnd;
    // Layouts 1 and 11 carry no end test; their block must still lie inside
    // the file, or the scan would read past its end.
    if (!m.blockInFile) return IdentifyVerdict::NotRecognised;
    return IdentifyVerdict::Recognised;
}

MdlFormat SettledLayout(Bytes file, MdlFormat format) {
    // A byte at 4102 that cannot be read leaves layout 3 unchanged.
    if (format != 3) return format;
    auto b = ReadU8(file, 4102);
    if (b == std::optional<std::uint8_t>(0xF8)) return 6;
    if (b == std::optional<std::uint8_t>(0xF9)) return 7;
    return 3;
}

std::string ModelNameOf(const std::string& path) {
    std::string name = FileNameOf(path);
    // A name of four characters or fewer becomes empty. Example: "  wing.mdl" becomes "  wing",
    // then "wing".
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    auto b = name.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    auto e = name.find_last_not_of(' ');
    return name.substr(b, e - b + 1);
}

OpenResult ApplyIdentification(ModelSession& s, const std::string& path, const LayoutMatch& m) {
    // mdlFormat is cleared both before filling and on any stopped verdict, so a failed file never
    // leaves a layout in the session, even though its location fields are written.
    s.mdlFormat = 0;
    s.modelPath = path;
    s.modelDir = FolderOf(path).substr(0, 255);
    s.modelName = ModelNameOf(path);
    s.mdlFormat = m.mdlFormat;
    s.bglOffset = m.bglOffset;
    s.bglLength = m.bglLength;
    s.endTestPassed = m.endTestPassed;
    if (m.hasScaleExponent) s.scaleExponent = m.scaleExponent;

    IdentifyVerdict verdict = VerdictOf(m);
    if (verdict == IdentifyVerdict::Recognised) return {};
    s.mdlFormat = 0;
    return OpenResult::Stopped(
        verdict == IdentifyVerdict::BadBlockEnd ? OpenResult::Status::BadBlockEnd : OpenResult::Status::NotRecognised,
        std::string(kFormatNotRecognised), path);
}

OpenResult IdentifyModelBytes(ModelSession& s, const std::string& path, Bytes file) {
    return ApplyIdentification(s, path, MatchLayout(file));
}

// The size is checked before any byte is read. The source is closed only on the too-large path; a
// failed open has nothing to close.
OpenResult OpenModelSource(FileSource& source, const std::string& path) {
    std::string reason;
    if (!source.Open(path, &reason))
        return OpenResult::Stopped(OpenResult::Status::FileError, std::string(kErrorOpeningModelFile), path, reason);
    if (source.Size() > kMaxModelFileSize) {
        OpenResult tooLarge = OpenResult::Stopped(OpenResult::Status::FileError, std::string(kModelFileTooLarge), path,
                                                  ModelFileTooLargeReason(source.Size()));
        source.Close();
        return tooLarge;
    }
    return {};
}

OpenResult IdentifyModelFile(ModelSession& s, const std::string& path) {
    s.mdlFormat = 0;
    FileSource source;
    if (OpenResult opened = OpenModelSource(source, path); !opened) return opened;
    LayoutMatch m = MatchLayout(source);
    // The read-failure state is taken after the whole match, and a read error outranks whatever
    // the match found.
    bool readFailed = source.Failed();
    std::string reason = source.FailureReason();
    // Closed before the checker may open it to repair it.
    source.Close();
    if (readFailed)
        return OpenResult::Stopped(OpenResult::Status::FileError, std::string(kErrorOpeningModelFile), path, reason);
    return ApplyIdentification(s, path, m);
}

}  // namespace quorvel
