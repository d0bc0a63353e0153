#include "library/checker/travik_walk.hpp"

#include <algorithm>
#include <optional>

#include "common/text_format.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::travik {

namespace {

constexpr std::uint16_t kMarker = 0x0076;
constexpr std::uint16_t kEndWord = 0x0000;
constexpr std::uint16_t kJump = 0x000D;
constexpr std::uint16_t kReturn = 0x0022;
constexpr std::uint16_t kTranslationTable = 0x0001;
constexpr std::uint16_t kRotationTable = 0x0003;
constexpr std::uint16_t kCallLibObj = 0x0063;
constexpr std::uint16_t kLoadBitMap = 0x0043;
constexpr std::uint16_t kTextNotice = 0x6854;  // "Th" of a converter's notice
constexpr std::int64_t kUnknownRunBeyondEnd = 50;
constexpr std::size_t kNoticeBuffer = 129;
// Enough of an instruction for its count or length field.
constexpr std::size_t kLengthFieldsSpan = 16;

struct LayoutRow {
    int state;
    std::int64_t start;
    std::int64_t lengthField;
    std::string_view logName;
};

// Tested in this order; the first marker found decides. The checker knows
// three layouts by the places of the model layouts 2, 3 and 4.
constexpr LayoutRow Row(int state, MdlFormat format, std::string_view logName) {
    return {state, LayoutOf(format).codeOffset, LayoutOf(format).lengthFieldOffset, logName};
}
constexpr LayoutRow kCheckerLayouts[] = {
    Row(kStateAafConv98, 2, "File is in aafConv98 "),
    Row(kStateAnimator, 3, "File is in A/c Anim v1.1 "),
    Row(kStateFs98, 4, "File is in Ms FS98 "),
};

class Walker {
public:
    Walker(ByteSource& file, WalkResult& r, const LogSink& log) : file_(file), result_(r), log_(log) {}

    void Run() {
        at_ = result_.layout.codeStart;
        for (;;) {
            auto w = file_.U16(at_);
            if (!w) {
                Log(Format("%04x   *** End of file reached before an end word ***", {at_}));
                result_.end = WalkEnd::EndOfFile;
                return;
            }
            if (!Step(*w)) return;
        }
    }

private:
    void Log(std::string line) { log_(std::move(line)); }

    // One step at at_; false when the walk stops.
    bool Step(std::uint16_t w) {
        if (w == kJump) return StepJump();
        bool stepped = StepOther(w);
        afterJump_ = false;
        return stepped;
    }

    bool StepJump() {
        auto d = file_.I16(at_ + 2);
        if (!d) {
            Log(Format("%04x   *** End of file reached before an end word ***", {at_}));
            result_.end = WalkEnd::EndOfFile;
            return false;
        }
        jumpSkip_ = *d > 0 ? *d - 4 : *d;
        afterJump_ = true;
        at_ += *InstructionLength(kJump, file_.Span(at_, kLengthFieldsSpan));
        return true;
    }

    // A skip that moves the walk forward; before the first Jump, or after a
    // Jump to itself or backwards, there is none.
    std::optional<std::int64_t> UsableSkip() const {
        if (!jumpSkip_ || *jumpSkip_ <= 0) return std::nullopt;
        return *jumpSkip_;
    }

    bool StepOther(std::uint16_t w) {
        if (w == kEndWord) return EndWord(w);
        if (w == kTranslationTable || w == kRotationTable) {
            auto skip = UsableSkip();
            if (!skip) return Unknown(w);
            at_ += *skip;
            return true;
        }
        if (w == kTextNotice) return TextNotice(w);
        if (IsCheckerCode(w)) {
            auto len = InstructionLength(w, file_.Span(at_, kLengthFieldsSpan));
            // No length: a count field cut off by the end of the file, or a
            // LoadBitMap whose length cannot move the walk forward.
            if (!len) return Unknown(w);
            if (w == kCallLibObj) Log("***** Uses CallObjLib ~~~~~");
            if (w == kLoadBitMap && !result_.bitmapRemarkLogged) {
                Log("***** Uses FS2000 *.bmp texture files ~~~~~");
                Log("");
                result_.bitmapRemarkLogged = true;
            }
            at_ += *len;
            return true;
        }
        return Unknown(w);
    }

    bool Unknown(std::uint16_t w) {
        Log(Format("%04x   [%02x] *** Command Not Recognised as valid MDL code ***", {at_, w}));
        at_ += 2;
        if (at_ > result_.expectedEnd + kUnknownRunBeyondEnd) {
            result_.end = WalkEnd::PastExpectedEnd;
            return false;
        }
        return true;
    }

    bool EndWord(std::uint16_t w) {
        if (at_ == result_.expectedEnd) {
            Log("BGL terminated correctly as follows:");
            Log(Format("%04x   [%02x] ~EOF", {at_, w}));
            result_.end = WalkEnd::TerminatedCorrectly;
            result_.endWordOffset = at_;
            return false;
        }
        if (afterJump_) {
            if (auto skip = UsableSkip()) {
                at_ += *skip;  // the data jumped over is skipped
                return true;
            }
        }
        auto before = file_.U16(at_ - 2);
        if (before && (*before == kReturn || *before == kTranslationTable)) {
            result_.shortfall = result_.expectedEnd - at_;
            result_.endWordOffset = at_;
            Log("BGL terminated incorrectly as follows:");
            Log(Format("%04x   [%02x] Early ~EOF", {at_, w}));
            Log(Format("Should continue another %d bytes", {result_.shortfall}));
            result_.correctLengthOffered = true;
            Log("");
            Log(Format("To correct file size bytes to 0x0%x", {CorrectedLength(result_.length, result_)}));
            Log("Click on the button below . . . . .");
            result_.end = WalkEnd::EarlyEnd;
            return false;
        }
        Log(Format("%04x   [%02x] *** Invalid Terminal code ***", {at_, w}));
        if (!result_.firstTerminatorOffered) {
            result_.firstTerminatorLength = static_cast<std::int32_t>(at_ - result_.layout.codeStart);
            result_.firstTerminatorOffered = true;
        }
        at_ += 2;
        return true;
    }

    // A converter's text notice, jumped over by the Jump just before it.
    bool TextNotice(std::uint16_t w) {
        auto u = file_.U16(at_ - 2);
        // The Jump's target must lie ahead of the notice's first word.
        if (!u || *u <= 4) return Unknown(w);
        // The text up to its first zero byte, cut to the notice buffer and
        // to the end of the file.
        std::string text;
        Bytes notice = file_.Span(at_, std::min<std::size_t>(static_cast<std::size_t>(*u - 4), kNoticeBuffer));
        for (auto c : notice) {
            if (c == 0) break;
            text.push_back(static_cast<char>(c));
        }
        Log(Format("%04x   BGL2MDL Copyright message as follows: ", {at_}) + "\"" + text + "\"");
        Log("");
        at_ = at_ - 4 + *u;
        return true;
    }

    ByteSource& file_;
    WalkResult& result_;
    const LogSink& log_;
    std::int64_t at_ = 0;
    bool afterJump_ = false;
    std::optional<std::int64_t> jumpSkip_;
};

}  // namespace

CheckerLayout FindCheckerLayout(Bytes file) {
    MemorySource source(file);
    return FindCheckerLayout(source);
}

CheckerLayout FindCheckerLayout(ByteSource& file) {
    for (const auto& row : kCheckerLayouts) {
        if (file.U16(row.start) == kMarker)
            return {row.state, true, row.start, row.lengthField, row.logName};
    }
    const auto& fallback = kCheckerLayouts[2];
    return {fallback.state, false, fallback.start, fallback.lengthField, fallback.logName};
}

std::int64_t CorrectedLength(std::int64_t storedLength, const WalkResult& walk) {
    return storedLength - walk.shortfall;
}

WalkResult WalkModel(ByteSource& file, const LogSink& log) {
    WalkResult r;
    r.layout = FindCheckerLayout(file);
    // Without a marker the state 1 field is shown as the file holds it
    // (0 when the file is too short to hold it).
    r.length = file.I32(r.layout.lengthFieldOffset).value_or(0);
    r.expectedEnd = r.layout.codeStart + r.length;
    log(std::string(r.layout.logName) + Format("format with BGL starting at %06x", {r.layout.codeStart}));
    log(Format("BGL Data has a length of 0x0%x bytes so should continue to %06x", {r.length, r.expectedEnd}));
    log("");
    if (!r.layout.markerFound) {
        log("*** No BGL start marker found: the code was not checked ***");
        r.end = WalkEnd::NotWalked;
        return r;
    }
    Walker(file, r, log).Run();
    return r;
}

WalkResult WalkModel(Bytes file) {
    MemorySource source(file);
    std::vector<std::string> lines;
    WalkResult r = WalkModel(source, [&lines](std::string line) { lines.push_back(std::move(line)); });
    r.lines = std::move(lines);
    return r;
}

}  // namespace quorvel::travik
