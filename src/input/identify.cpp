#include "input/identify.hpp"

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "input/mdl_format.hpp"

namespace quorvel {

namespace {

constexpr std::int64_t kDecidingByte1 = 2112;
constexpr std::int64_t kDecidingByte2 = 2604;
constexpr std::int64_t kDecidingByte3 = 2624;

bool WordIs(Bytes f, std::int64_t off, std::uint16_t value) {
    auto w = ReadU16(f, off);
    return w && *w == value;
}

void MatchRiff(Bytes f, LayoutMatch& m) {
    auto n = ReadU32(f, 56);
    if (!n) return;
    std::int64_t a = (static_cast<std::int64_t>(*n) + 104) & ~std::int64_t{3};
    m.mdlFormat = ReadU8(f, a) == std::optional<std::uint8_t>('I') ? 11 : 0;
    std::int64_t k = a + 68;
    if (ReadU8(f, k) != std::optional<std::uint8_t>('B')) {
        k = a + 72;
        if (ReadU8(f, k) != std::optional<std::uint8_t>('B')) m.mdlFormat = 0;
    }
    auto len = ReadI32(f, k + 4);
    if (!len) {
        m.mdlFormat = 0;
        return;
    }
    m.bglLength = *len;
    m.bglOffset = static_cast<std::int32_t>(k + 8);
}

void MatchLayout10(Bytes f, LayoutMatch& m) {
    auto q = ReadU16(f, 12344);
    auto len = ReadI32(f, LayoutOf(10).lengthFieldOffset);
    if (q && len && WordIs(f, *q, kMarkerWord)) {
        m.mdlFormat = 10;
        m.bglOffset = *q;
        m.bglLength = *len;
    }
}

void MatchLayout5Or10(Bytes f, LayoutMatch& m) {
    auto d = ReadU16(f, 4150);
    auto check = ReadU16(f, 4152);
    if (d && check) {
        auto blockAt = ReadU16(f, *d + 4);
        auto check2 = ReadU16(f, *d + 6);
        if (blockAt && check2 && *check2 == *check) {
            auto len = ReadI32(f, *d + 8);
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
bool MatchFixed(Bytes f, LayoutMatch& m, MdlFormat format) {
    const LayoutInfo& l = LayoutOf(format);
    auto len = ReadI32(f, l.lengthFieldOffset);
    if (!len || !WordIs(f, l.codeOffset, kMarkerWord)) return false;
    m.mdlFormat = format;
    m.bglOffset = l.codeOffset;
    m.bglLength = *len;
    return true;
}

}  // namespace

bool BlockEndsProperly(Bytes file, std::int64_t bglOffset, std::int64_t bglLength) {
    std::int64_t e = bglOffset + bglLength;
    return WordIs(file, e, 0x0000) || WordIs(file, e - 2, 0x0022);
}

LayoutMatch MatchLayout(Bytes f) {
    LayoutMatch m;
    auto first = ReadU8(f, 0);
    if (first && *first == 'R') {
        MatchRiff(f, m);
        return m;
    }
    // The deciding byte: 2112 when it is '1', else 2604 when it is 'F' or
    // 'C', else 2624.
    std::optional<std::uint8_t> deciding = ReadU8(f, kDecidingByte1);
    if (deciding != std::optional<std::uint8_t>('1')) {
        auto b = ReadU8(f, kDecidingByte2);
        deciding = (b == std::optional<std::uint8_t>('F') || b == std::optional<std::uint8_t>('C'))
                       ? b
                       : ReadU8(f, kDecidingByte3);
    }
    if (!deciding) return m;
    switch (*deciding) {
        case '1':
            if (!MatchFixed(f, m, 2)) MatchFixed(f, m, 3);
            break;
        case 'F':
        case 'C': {
            // No marker word: the end test alone checks these blocks.
            const LayoutInfo& l = LayoutOf(*deciding == 'F' ? 4 : 8);
            if (auto len = ReadI32(f, l.lengthFieldOffset)) {
                m.mdlFormat = l.format;
                m.bglOffset = l.codeOffset;
                m.bglLength = *len;
            }
            break;
        }
        case 'E': {
            const LayoutInfo& l = LayoutOf(1);
            auto len = ReadI32(f, l.lengthFieldOffset);
            auto scale = ReadI16(f, 5342);
            if (len && scale) {
                m.mdlFormat = 1;
                m.bglOffset = l.codeOffset;
                m.bglLength = static_cast<std::int32_t>(static_cast<std::uint32_t>(*len) + 28u);
                m.scaleExponent = *scale;
                m.hasScaleExponent = true;
            }
            break;
        }
        case 0x00: MatchLayout5Or10(f, m); break;
        default: MatchFixed(f, m, 9); break;
    }
    if (m.mdlFormat >= 2 && m.mdlFormat <= 10) {
        m.endTested = true;
        m.endTestPassed = BlockEndsProperly(f, m.bglOffset, m.bglLength);
    }
    return m;
}

MdlFormat SettledLayout(Bytes file, MdlFormat format) {
    if (format != 3) return format;
    auto b = ReadU8(file, 4102);
    if (b == std::optional<std::uint8_t>(0xF8)) return 6;
    if (b == std::optional<std::uint8_t>(0xF9)) return 7;
    return 3;
}

std::string ModelNameOf(const std::string& path) {
    std::string name = FileNameOf(path);
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    auto b = name.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    auto e = name.find_last_not_of(' ');
    return name.substr(b, e - b + 1);
}

bool IdentifyModelBytes(ModelSession& s, const std::string& path, Bytes file, UiPort& ui,
                        const CheckerCall& runChecker) {
    s.mdlFormat = 0;
    s.modelPath = path;
    s.modelDir = FolderOf(path).substr(0, 255);
    s.modelName = ModelNameOf(path);

    LayoutMatch m = MatchLayout(file);
    s.mdlFormat = m.mdlFormat;
    s.bglOffset = m.bglOffset;
    s.bglLength = m.bglLength;
    s.endTestPassed = m.endTestPassed;
    if (m.hasScaleExponent) s.scaleExponent = m.scaleExponent;

    if (m.endTested && !m.endTestPassed) {
        ui.ShowMessage(MessageKind::Information, "Invalid BGL EOF Byte. Click OK to Run Travik", MessageButtons::Ok);
        if (runChecker && runChecker(path))
            ui.ShowMessage(MessageKind::Information,
                           "You must now close and then restart Quorvel to use the corrected file",
                           MessageButtons::Ok);
    } else if (m.mdlFormat != 0) {
        // Layouts 1 and 11 carry no end test; their block must still lie
        // inside the file, or the scan would read past its end.
        std::int64_t end = static_cast<std::int64_t>(m.bglOffset) + m.bglLength;
        if (m.bglLength >= 2 && end <= static_cast<std::int64_t>(file.size())) return true;
    }
    s.mdlFormat = 0;
    ui.ShowMessage(MessageKind::Error, "Format not recognised, or error in .mdl File", MessageButtons::Ok);
    return false;
}

bool IdentifyModelFile(ModelSession& s, const std::string& path, UiPort& ui, const CheckerCall& runChecker) {
    s.mdlFormat = 0;
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        ui.ShowMessage(MessageKind::Error, "Error Opening .MDL File", MessageButtons::Ok);
        return false;
    }
    return IdentifyModelBytes(s, path, *bytes, ui, runChecker);
}

}  // namespace quorvel
