/*
 * Writes the pieces of the multi-resolution listings: the master's preamble, made of IfVSize tests
 * that jump to one of several drawing routines, and the header of a macro listing. Small helpers
 * append keyword lines and outline points, with each coordinate clamped to the 16-bit range of a
 * Points value. MacroMainCodeLength shortens the macro's main code by a trailing shadow list, and
 * only when every check on it holds. WriteMacroHeader moves the caller's label cursor forward, so
 * the walk that follows starts from the first label past the main code's start.
 */
#include "listing/multires.hpp"

#include <algorithm>

#include "common/text_format.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

void Line(std::string& out, std::string_view text) {
    out += text;
    NewLine(out);
}

void Keyword(std::string& out, int code, std::string_view rest) {
    out += KeywordText(code);
    out += rest;
    NewLine(out);
}

// A point coordinate of the outline, held to the range of a Points value
// (the extents of a model with reals can lie beyond it).
void AppendCoordinate(std::string& out, std::int64_t v) { AppendDecimal(out, std::clamp<std::int64_t>(v, -32768, 32767)); }

// Writes one indented point line. An empty x writes xv, clamped, in its place, so a caller passes
// either literal text or a number for the first coordinate.
void OutlinePoint(std::string& out, std::string_view x, std::int64_t xv, std::string_view mid, std::int64_t z,
                  std::string_view tail) {
    out += "           ";
    if (x.empty()) AppendCoordinate(out, xv);
    else out += x;
    out += mid;
    AppendCoordinate(out, z);
    out += tail;
    NewLine(out);
}

}  // namespace

std::string MacroFileBase(const std::string& sourcePath) {
    // The first "." in the whole path is the one used: "models/plane.mdl" gives
    // "models/plane.scz".
    auto dot = sourcePath.find('.');
    if (dot == std::string::npos) return sourcePath + ".scz";
    return sourcePath.substr(0, dot + 1) + "scz";
}

std::int64_t MacroMainCodeLength(const ModelSession& s, const ListingRequest& r, Bytes file) {
    constexpr std::int64_t kShadowLength = 486;
    constexpr std::uint16_t kShadowPoints = 80;
    const std::int64_t length = r.mainCodeLength;
    // Every other layout keeps the length it was given.
    if (s.mdlFormat != 6 && s.mdlFormat != 7) return length;
    // The candidate shadow starts 486 bytes before the main code's end: a start of 256 and a
    // length of 1000 put it at 770.
    const std::int64_t at = static_cast<std::int64_t>(r.mainCodeStart) + length - kShadowLength;
    if (ReadU16(file, at) != op::Points || ReadU16(file, at + 4) != kShadowPoints) return length;
    // The offset must also be one the walk reached as an instruction, so that matching words
    // inside other data keep the code whole.
    if (!WalkedOffsets(s).Contains(at)) return length;
    return length - kShadowLength;
}

void WriteMasterPreamble(std::string& out, const ModelSession& s, const ListingRequest& r) {
    const std::string_view sep = KeywordText(200);
    Line(out, sep);
    Line(out, ";Macros to call individual Resolution routines in Multi-Resolution File");
    // The tests run in order, and the first one that matches jumps to its routine; when none
    // matches, the Jump32 goes to HiRes.
    Keyword(out, op::IfVSize, "OneDot  25  1  )");
    Keyword(out, op::IfVSize, "Lines  10  1  )");
    Keyword(out, op::IfVSize, "LoRes  1  1  )");
    Keyword(out, op::IfVSize, "MedRes  3  10  )");
    Keyword(out, op::Jump32, "HiRes )");
    // MedRes only jumps on to MedRes2, the second macro call inside the LoRes routine.
    Line(out, ":LMedRes ");
    Keyword(out, op::Jump32, "MedRes2 )");
    Line(out, sep);
    Line(out, ":LOneDot ");
    Keyword(out, op::Points, "0 ");
    Line(out, "           0  0  0");
    Line(out, "    )");
    Keyword(out, op::SurfaceColor, "00 0xF0 )");
    Keyword(out, op::Dot, "0 0 0 )");
    Keyword(out, op::Return, "");
    Line(out, sep);
    Line(out, ":LLines ");
    Keyword(out, op::Points, "0 ");
    // Seven points: 0 to 2 at x 0, points 3 and 4 at the x extents, and points 5 and 6 at a third
    // of those extents, 25 below minZ. The moves and draws below join 0-1-2, 3-4 and 5-6.
    OutlinePoint(out, "0", 0, "  0 ", s.maxZ, "");
    OutlinePoint(out, "0", 0, "  0 ", s.minZ, "");
    OutlinePoint(out, "0", 0, "  500 ", s.minZ, "");
    out += "           ";
    AppendCoordinate(out, s.minX);
    out += "  0  1 ";
    NewLine(out);
    out += "           ";
    AppendCoordinate(out, s.maxX);
    out += "  0  1 ";
    NewLine(out);
    // The cast happens before the subtraction of 25, and the clamp keeps the result in range; a
    // minX of -900 gives -300.
    OutlinePoint(out, "", s.minX / 3, "  0  ", static_cast<std::int64_t>(s.minZ) - 25, "");
    OutlinePoint(out, "", s.maxX / 3, "  0  ", static_cast<std::int64_t>(s.minZ) - 25, "");
    Line(out, "    )");
    Keyword(out, op::LineColor, "00 0xF0 )");
    Keyword(out, op::MoveToPt, "0 )");
    Keyword(out, op::DrawToPt, "1 )");
    Keyword(out, op::DrawToPt, "2 )");
    Keyword(out, op::MoveToPt, "3 )");
    Keyword(out, op::DrawToPt, "4 )");
    Keyword(out, op::MoveToPt, "5 )");
    Keyword(out, op::DrawToPt, "6 )");
    Keyword(out, op::Return, "");
    Line(out, sep);
    Line(out, ":LLoRes ");
    // For a sourcePath of "plane.sca", the two calls name "plane.scza" and "plane.sczb".
    const std::string base = MacroFileBase(r.sourcePath);
    out += "Macro( \"";
    out += base;
    out += "a\" 0 )";
    NewLine(out);
    Line(out, ":MedRes2 ");
    out += "Macro( \"";
    out += base;
    out += "b\" 0 )";
    NewLine(out);
    Line(out, sep);
    // No Return follows the HiRes label, so the main code the caller writes next becomes the HiRes
    // routine.
    Line(out, ":HiRes ");
}

void WriteMacroHeader(std::string& out, const ModelSession& s, const ListingRequest& r, const ListingContext& c,
                      std::int64_t& labelCursor) {
    const std::string_view sep = KeywordText(200);
    Line(out, sep);
    out += ";  File: ";
    out += r.sourceName;
    out += ".SCZx  ****  Multi-Resolution .mdl source macro listing **** ";
    NewLine(out);
    out += ";  Taken from Aircraft Model File ";
    out += s.modelName;
    out += ".mdl";
    NewLine(out);
    NewLine(out);
    Line(out, sep);
    const LabelTargets& t = *c.targets;
    while (t.At(labelCursor) != 0 && t.At(labelCursor) < r.mainCodeStart) ++labelCursor;
    // The label found at the start is written here and used up, so the caller's own check at the
    // main code's start does not write it twice.
    if (t.At(labelCursor) != 0 && t.At(labelCursor) == r.mainCodeStart) {
        AppendLabelLine(out, r.mainCodeStart, c);
        ++labelCursor;
    }
}

}  // namespace quorvel
