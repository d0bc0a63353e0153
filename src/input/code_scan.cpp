#include "input/code_scan.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "common/text_format.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

std::string AtOffset(std::string text, std::int64_t offset) {
    text += " at $H";
    AppendHexUpper(text, static_cast<std::uint32_t>(offset), 4);
    return text;
}

std::string UnidentifiedCode(std::uint16_t w, std::int64_t s, const char* which) {
    std::string text = "Unidentified Code $H";
    AppendHexUpper(text, w, 2);
    return AtOffset(std::move(text), s) + which;
}

// Everything the scan fills, back to the state of a model with no code.
void ResetScanResults(ModelSession& s) {
    s.minX = s.maxX = s.minZ = s.maxZ = 0;
    s.minY = 0;
    // Room for the whole table, but memory only for the entries a walk fills.
    s.commandOffsets.clear();
    s.commandOffsets.reserve(static_cast<std::size_t>(kMaxCommands) + 1);
    s.commandOffsets.push_back(0);
    std::fill(std::begin(s.opcodeCounts), std::end(s.opcodeCounts), 0);
    s.targetOffsets.clear();
    s.targetOffsets.reserve(static_cast<std::size_t>(kMaxTargets) + 1);
    s.targetOffsets.push_back(0);
    s.targetOffsets.push_back(s.bglOffset);
    s.callsBeforePrune = 0;
    s.parts.clear();
    s.maxPartPoints = 0;
    s.standardTextures.assign(1, std::string(kStandardTextureHeading));
    s.bitmapTextures.assign(1, std::string(kBitmapTextureHeading));
    s.textureDir.clear();
    // Only layout 1 carries its scale in the header; every other model gets
    // its own from its code, never the previous model's.
    if (s.mdlFormat != 1) s.scaleExponent = 0;
    s.firstPbhCallTarget = s.bglOffset;
    s.scaleUnitsPerMetre = 0;
    s.scaleUnitsPerFoot = 0;
}

class Scanner {
public:
    Scanner(ModelSession& s, Bytes file, UiPort& ui)
        : session_(s), file_(file), ui_(ui),
          end_(static_cast<std::int64_t>(s.bglOffset) + s.bglLength) {}

    bool Run();
    const ScanFailure& Failure() const { return failure_; }

private:
    bool Step(std::int64_t at, std::int64_t& next);
    bool Instruction(const InstructionInfo& row, std::int64_t at, std::uint32_t length, std::int64_t& next);
    bool DisplacementTargets(const InstructionInfo& row, std::int64_t at);
    // A full table ends the scan; AddLabelTarget has said so already.
    bool Target(std::int64_t x) { return AddLabelTarget(session_, static_cast<std::int32_t>(x), ui_) || Fail({}); }
    bool Fail(const std::string& text, bool earlyEnd = false) {
        failure_ = ScanFailure{text, earlyEnd};
        return false;
    }

    bool PointsPart(const InstructionInfo& row, std::int64_t at, bool nearEndRules);
    bool DrawTriListPart(std::int64_t at);
    bool VertexList(const InstructionInfo& row, std::int64_t at);
    bool ModelExtents(std::int32_t x, std::int32_t y, std::int32_t z, std::int64_t at);
    bool AddPart(const PartRecord& p);
    bool AddTexture(std::vector<std::string>& list, const std::string& name);
    bool BitmapName(std::int64_t at, std::uint32_t length);
    bool LoadBitMapName(std::int64_t at, std::uint32_t length);
    bool TextureListNames(std::int64_t at, std::uint32_t length);

    std::uint16_t U16(std::int64_t at) const { return PeekU16(file_.data() + at); }
    std::int16_t I16(std::int64_t at) const { return PeekI16(file_.data() + at); }
    std::int32_t I32(std::int64_t at) const { return PeekI32(file_.data() + at); }

    ModelSession& session_;
    Bytes file_;
    UiPort& ui_;
    ScanFailure failure_;
    std::int64_t end_;
    bool afterJump_ = false;
    std::int64_t jumpTarget_ = 0;  // where the last Jump goes
    bool pbhCallMet_ = false;
    std::vector<std::array<std::int32_t, 3>> vertices_;  // grows to the largest VertexList
};

bool Scanner::Run() {
    if (session_.bglOffset < 0 || session_.bglLength < 0 || end_ > static_cast<std::int64_t>(file_.size()))
        return Fail("Code block lies outside the .mdl File");
    vertices_.clear();

    std::int64_t at = session_.bglOffset;
    while (at < end_) {
        // A full table means more instructions than any layout holds, or a
        // walk that has come back on itself.
        if (session_.CommandCount() > kMaxCommands)
            return Fail(AtOffset("Too Many Commands (more than 65,535), or the code loops", at));
        session_.commandOffsets.push_back(static_cast<std::int32_t>(at));
        std::int64_t next = at;
        if (!Step(at, next)) return false;
        at = next;
    }
    if (!Target(at)) return false;

    session_.mdlFormat = SettledLayout(file_, session_.mdlFormat);
    ScaleFigures scale = ScaleFromExponent(session_.scaleExponent);
    session_.scaleUnitsPerMetre = scale.unitsPerMetre;
    session_.scaleUnitsPerFoot = scale.unitsPerFoot;
    PruneLabelTargets(session_);
    session_.maxPartPoints += session_.maxPartPoints / 10;
    return true;
}

bool Scanner::Step(std::int64_t at, std::int64_t& next) {
    auto word = ReadU16(file_, at);
    if (!word) return Fail(AtOffset("Code runs outside the .mdl File", at));
    const std::uint16_t w = *word;
    session_.opcodeCounts[w & 0xFF] += 1;
    const bool afterJump = afterJump_;
    afterJump_ = false;
    const bool lastWord = at + 2 >= end_;

    switch (w) {
        case 0x0000:
            if (!Target(at)) return false;
            if (afterJump) {
                next = jumpTarget_;
            } else if (!lastWord) {
                return Fail("Invalid BGL EOF Byte. Click OK to Run Travik", true);
            } else {
                next = at + 2;
            }
            return true;
        case 0x0001:
        case 0x0003:
            if (!Target(at)) return false;
            if (afterJump) next = jumpTarget_;
            else if (!lastWord) return Fail(UnidentifiedCode(w, at, " (1)"));
            else next = at + 2;
            return true;
        case 0x0002:
            if (session_.mdlFormat == kLayoutCfsDefault) {
                // Data after a Nop in these models runs up to the next label;
                // with no label after it, up to the end of the block.
                if (!Target(at)) return false;
                next = NextTargetAfter(session_, at, end_);
            } else if (session_.mdlFormat == kLayoutRiff && afterJump) {
                next = at + kLayout11InterpolateLength;
            } else {
                next = at + 2;
            }
            return true;
        default: break;
    }

    // The scan walks the entry code and the main code in one sweep, so it
    // knows every code of either walk.
    const InstructionInfo* row = FindInstruction(w);
    if (!row || !(row->walks & (WalkMain | WalkEntry))) {
        if (lastWord) next = at + 2;
        else if (afterJump) next = jumpTarget_;
        else return Fail(UnidentifiedCode(w, at, " (3)"));
        return true;
    }

    auto length = InstructionLength(*row, file_.subspan(static_cast<std::size_t>(at)));
    if (!length) {
        if (HasBytes(file_, at, 4)) return Fail(AtOffset("Invalid instruction length", at));
        return Fail(AtOffset("Code runs outside the .mdl File", at));
    }
    if (!HasBytes(file_, at, *length)) return Fail(AtOffset("Code runs outside the .mdl File", at));
    next = at + *length;
    return Instruction(*row, at, *length, next);
}

// Targets, scale, parts and textures of one known instruction whose bytes
// all lie inside the file.
bool Scanner::Instruction(const InstructionInfo& row, std::int64_t at, std::uint32_t length, std::int64_t& next) {
    auto d16 = [&] { return at + I16(at + 2); };
    switch (row.code) {
        case 0x0D: {
            // A Jump's target counts only inside the block; the words after
            // the Jump may be data it jumps over.
            std::int64_t target = d16();
            if (target > session_.bglOffset && !Target(target)) return false;
            afterJump_ = true;
            jumpTarget_ = target;
            return true;
        }
        // Interpolate's table is not a target: the listing names it by its
        // displacement.
        case 0x9E: return true;
        case 0x9F: case 0xAD: {
            // 1 and -1 are written "[1]" and "[-1]", never as a label.
            std::int32_t d = I32(at + 2);
            if (d == 1 || d == -1) return true;
            break;
        }
        case 0x34:
            if (!pbhCallMet_) session_.scaleExponent = I16(at + 8);
            break;
        case 0x3B:
            if (!pbhCallMet_) {
                pbhCallMet_ = true;
                session_.firstPbhCallTarget = static_cast<std::int32_t>(d16());
            }
            break;
        // CrashOctTree's length field is also the displacement to what
        // follows it.
        case 0xB0:
            next = d16();
            return Target(next);
        case 0x1A: return PointsPart(row, at, true);
        case 0x29: return PointsPart(row, at, false);
        case 0xB9: return DrawTriListPart(at);
        case 0xB5: return VertexList(row, at);
        case 0x18: return BitmapName(at, length);
        case 0x43: return LoadBitMapName(at, length);
        case 0xB7: return TextureListNames(at, length);
        default: break;
    }
    return DisplacementTargets(row, at);
}

// Every displacement field the table marks names a target (CrashStart's
// too: the listing prints it as a label).
bool Scanner::DisplacementTargets(const InstructionInfo& row, std::int64_t at) {
    for (const OperandField& f : row.Fields()) {
        if (f.type == FieldType::Disp16 && !Target(at + I16(at + f.offset))) return false;
        if (f.type == FieldType::Disp32 && !Target(at + I32(at + f.offset))) return false;
    }
    return true;
}

void UpdatePartExtents(PartRecord& p, bool first, std::int32_t x, std::int32_t y, std::int32_t z) {
    if (first) {
        p.port = p.starboard = x;
        p.bottom = p.top = y;
        p.aft = p.fore = z;
        return;
    }
    if (x < p.port) p.port = x;
    else if (x > p.starboard) p.starboard = x;
    if (z > p.fore) p.fore = z;
    else if (z < p.aft) p.aft = z;
    if (y < p.bottom) p.bottom = y;
    else if (y > p.top) p.top = y;
}

bool Scanner::ModelExtents(std::int32_t x, std::int32_t y, std::int32_t z, std::int64_t) {
    if (y < session_.minY) session_.minY = y;
    if (z < session_.minZ) session_.minZ = z;
    else if (z > session_.maxZ) session_.maxZ = z;
    if (x < session_.minX) session_.minX = x;
    else if (x > session_.maxX) session_.maxX = x;
    return true;
}

bool Scanner::AddPart(const PartRecord& p) {
    if (static_cast<std::int32_t>(session_.parts.size()) >= kMaxParts)
        return Fail("Too Many Parts (more than 1,025 drawing lists)");
    session_.parts.push_back(p);
    return true;
}

// Points and VecPoints. Points lists close to the end of the block are
// walked but not made parts, and their last points are left out.
bool Scanner::PointsPart(const InstructionInfo& row, std::int64_t at, bool nearEndRules) {
    if (!Target(at)) return false;
    const std::uint16_t n = U16(at + 4);
    const bool startsEarly = !nearEndRules || at < end_ - 500;
    PartRecord p;
    p.offset = static_cast<std::int32_t>(at);
    p.pointCount = n;
    if (startsEarly) session_.maxPartPoints = std::max(session_.maxPartPoints, p.pointCount);
    for (std::uint32_t k = 0; k < n; ++k) {
        std::int64_t e = at + row.baseLength + static_cast<std::int64_t>(row.itemSize) * k;
        if (nearEndRules && e >= end_ - 490) break;
        std::int32_t x = I16(e), y = I16(e + 2), z = I16(e + 4);
        if (!ModelExtents(x, y, z, at)) return false;
        UpdatePartExtents(p, k == 0, x, y, z);
    }
    const bool endsEarly = !nearEndRules || at + row.baseLength + row.itemSize * static_cast<std::int64_t>(n) < end_ - 12;
    if (startsEarly && endsEarly) return AddPart(p);
    return true;
}

bool Scanner::DrawTriListPart(std::int64_t at) {
    if (!Target(at)) return false;
    PartRecord p;
    p.offset = static_cast<std::int32_t>(at);
    p.pointCount = U16(at + 4);
    session_.maxPartPoints = std::max(session_.maxPartPoints, p.pointCount);
    const std::int32_t first = I16(at + 2);
    bool any = false;
    for (std::int32_t k = 0; k < p.pointCount; ++k) {
        std::int32_t v = first + k;
        if (v < 0 || v >= kMaxVertices) continue;  // no such vertex
        // A vertex no VertexList has set is at the origin.
        const auto xyz = static_cast<std::size_t>(v) < vertices_.size() ? vertices_[static_cast<std::size_t>(v)]
                                                                         : std::array<std::int32_t, 3>{};
        UpdatePartExtents(p, !any, xyz[0], xyz[1], xyz[2]);
        any = true;
    }
    return AddPart(p);
}

bool Scanner::VertexList(const InstructionInfo& row, std::int64_t at) {
    const std::int16_t n = I16(at + 2);
    if (n < 1) return true;
    if (n > kMaxVertices) return Fail(AtOffset("Too Many Vertices (more than 21,001) in the VertexList", at));
    if (vertices_.size() < static_cast<std::size_t>(n)) vertices_.resize(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        std::int64_t e = at + row.baseLength + row.itemSize * static_cast<std::int64_t>(k);
        std::array<std::int32_t, 3> xyz{};
        for (int c = 0; c < 3; ++c) {
            // Nearest integer, halves to even (the default rounding mode).
            double v = std::nearbyint(static_cast<double>(PeekF32(file_.data() + e + 4 * c)));
            // Huge values only widen the extents (held at the 32-bit
            // limits); they do not make the model unreadable.
            if (std::isnan(v)) v = 0;
            v = std::clamp(v, -2147483648.0, 2147483647.0);
            xyz[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(v);
        }
        vertices_[static_cast<std::size_t>(k)] = xyz;
        if (!ModelExtents(xyz[0], xyz[1], xyz[2], at)) return false;
    }
    return true;
}

bool Scanner::AddTexture(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin() + 1, list.end(), name) != list.end()) return true;
    if (!InsertTextureName(list, name)) return Fail("Too Many Texture Files (more than 256 in one list)");
    return true;
}

bool Scanner::BitmapName(std::int64_t at, std::uint32_t length) {
    return AddTexture(session_.standardTextures, BitmapTextureName(file_.subspan(static_cast<std::size_t>(at), length)));
}

bool Scanner::LoadBitMapName(std::int64_t at, std::uint32_t length) {
    return AddTexture(session_.bitmapTextures, LoadBitMapTextureName(file_.subspan(static_cast<std::size_t>(at), length)));
}

bool Scanner::TextureListNames(std::int64_t at, std::uint32_t length) {
    for (const auto& name : TextureListTextureNames(file_.subspan(static_cast<std::size_t>(at), length)))
        if (!AddTexture(session_.bitmapTextures, name)) return false;
    return true;
}

}  // namespace

ScaleFigures ScaleFromExponent(std::int16_t e) {
    std::int32_t perMetre;
    if (e >= 32) {
        // Exponent 32 itself would divide by zero: it gets the unscaled value.
        std::uint32_t d = static_cast<std::uint32_t>(e - 32);
        perMetre = d == 0 ? 65536 : static_cast<std::int32_t>(65536u / d);
    } else if (e <= 0) {
        perMetre = 65536;
    } else {
        perMetre = 65536 >> e;
    }
    // Exponents 17 to 31 would halve down to 0, which every extent is
    // divided by; one unit per metre is the coarsest real scale.
    perMetre = std::max(perMetre, 1);
    return {perMetre, static_cast<float>(perMetre * 0.3048)};
}

std::optional<ScanFailure> ScanModelCode(ModelSession& s, Bytes file, UiPort& ui) {
    ResetScanResults(s);
    Scanner scanner(s, file, ui);
    if (scanner.Run()) return std::nullopt;
    // Nothing of a failed scan stays in use.
    ResetScanResults(s);
    s.mdlFormat = 0;
    return scanner.Failure();
}

OpenResult ResultOfScan(const ScanFailure& failure, const std::string& modelPath) {
    if (failure.message.empty()) return OpenResult::Stopped(OpenResult::Status::Reported, {});  // shown during the walk
    return OpenResult::Stopped(failure.earlyEnd ? OpenResult::Status::EarlyEnd : OpenResult::Status::Error,
                               failure.message, modelPath);
}

}  // namespace quorvel
