#include "listing/source_listing.hpp"

#include <algorithm>

#include "common/file_io.hpp"
#include "input/open_model.hpp"
#include "common/text_format.hpp"
#include "listing/data_tables.hpp"
#include "listing/instruction_format.hpp"
#include "listing/listing_context.hpp"
#include "listing/listing_header.hpp"
#include "listing/multires.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

constexpr std::uint16_t kJump = 0x0D;

enum class Step : std::uint8_t { Go, StopAtEndWord, Fail };

class ListingWalk {
public:
    ListingWalk(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui, std::string& out,
                const ListingSink* sink)
        : session_(s), request_(r), file_(file), ui_(ui), out_(out), sink_(sink), walked_(s), targets_(s) {
        context_.mode = r.mode;
        context_.verticesOnePerLine = r.verticesOnePerLine;
        context_.mdlFormat = s.mdlFormat;
        context_.bglOffset = s.bglOffset;
        context_.walked = &walked_;
        context_.targets = &targets_;
    }

    ListingText::Outcome Run() {
        std::int64_t mainLength = request_.mainCodeLength;
        if (request_.mode == ListingMode::MultiResMacro) {
            WriteMacroHeader(out_, session_, request_, context_, labelCursor_);
            mainLength = MacroMainCodeLength(session_, request_, file_);
        } else {
            WriteFileHeaderBlock(out_, session_, request_);
            if (!EntryCode()) return ListingText::Outcome::Failed;
            if (request_.mode == ListingMode::MultiResMaster) WriteMasterPreamble(out_, session_, request_);
        }
        Step step = MainCode(request_.mainCodeStart, static_cast<std::int64_t>(request_.mainCodeStart) + mainLength);
        if (step == Step::Fail) return ListingText::Outcome::Failed;
        if (step == Step::StopAtEndWord)
            return Flush() ? ListingText::Outcome::StoppedAtEndWord : ListingText::Outcome::Failed;
        ExtraLabels();
        if (request_.mode == ListingMode::MultiResMacro) {
            Line(";;;End of Macro File");
            NewLine(out_);
        } else {
            Line("EndA");
            NewLine(out_);
            Line(";;;End of Listing");
            NewLine(out_);
        }
        WriteUsageTable(out_, session_);
        if (!Flush()) return ListingText::Outcome::Failed;
        return ListingText::Outcome::Complete;
    }

    // Hands the text built so far to the sink, if there is one. The text
    // is only ever handed over between instructions, where nothing that is
    // still to be written looks back at it.
    bool Flush() {
        if (!sink_) return true;
        bool taken = (*sink_)(out_);
        out_.clear();
        return taken;
    }
    bool FlushIfLarge() { return out_.size() < kSinkPiece || Flush(); }
    static constexpr std::size_t kSinkPiece = 64 * 1024;

private:
    void Line(std::string_view text) {
        out_ += text;
        NewLine(out_);
    }

    void Error(const std::string& text) { ui_.ShowMessage(MessageKind::Error, text, MessageButtons::Ok); }

    static std::string Hex(std::int64_t v, int digits) {
        std::string s;
        AppendHexUpper(s, static_cast<std::uint32_t>(v), digits);
        return s;
    }

    // Reading past the end of the model file: the file is shorter than its
    // code block says.
    bool SeekError() {
        Error("FileSeek Error");
        return false;
    }

    void JumpLine(std::int64_t target) {
        out_ += KeywordText(kJump);
        AppendLabelDigits(out_, target, context_);
        out_ += " )";
        NewLine(out_);
    }

    // Label placement after an instruction that ended at `offset`.
    void PlaceLabel(std::int64_t offset, bool entryForm) {
        std::int32_t t = targets_.At(labelCursor_);
        if (t == 0) return;
        if (offset == t) {
            AppendLabelLine(out_, t, context_);
            ++labelCursor_;
        } else if (t < offset) {
            if (entryForm) {
                Line(";  *~*~* Dummy Jump Label *~*~*");
            } else {
                out_ += ";  *~*~* Dummy Jump Label *~*~* at address 0x";
                AppendHexUpper(out_, static_cast<std::uint32_t>(offset), 6);
                NewLine(out_);
            }
            AppendLabelLine(out_, t, context_);
            ++labelCursor_;
        }
    }

    bool EntryCode() {
        const std::int64_t start = EntryCodeStart(session_.mdlFormat, session_.bglOffset);
        if (start < 0) return true;
        const std::int64_t mainStart = request_.mainCodeStart;
        Line("; **** Disassembly of MDL Entry Code ****");
        if (targets_.At(1) != 0) AppendLabelLine(out_, targets_.At(1), context_);
        labelCursor_ = 2;
        std::int64_t offset = start;
        while (offset < mainStart) {
            auto w = ReadU16(file_, offset);
            if (!w) return SeekError();
            std::int64_t next = 0;
            if (*w == 0x0000 || *w == 0x0001 || *w == 0x0003) {
                auto n = WriteDataTable(out_, file_, *w, offset, offset - 4 + lastJumpDisplacement_);
                if (!n) return SeekError();
                next = *n;
            } else if (*w == kJump) {
                auto disp = ReadI16(file_, offset + 2);
                if (!disp) return SeekError();
                lastJumpDisplacement_ = *disp;
                std::int64_t target = offset + *disp;
                if (*disp >= 0 && walked_.Contains(target)) {
                    JumpLine(target);
                } else if (!context_.MultiRes()) {
                    Line("; ***** Dummy Jump ***** ");
                    out_ += "    dwx( 000D ";
                    AppendHexUpper(out_, static_cast<std::uint16_t>(*disp), 4);
                    out_ += " )";
                    NewLine(out_);
                }
                NewLine(out_);
                next = offset + 4;
            } else if (IsWalkedCode(*w, true)) {
                auto n = FormatInstructionAt(out_, file_, offset, context_);
                if (!n) return SeekError();
                next = *n;
            } else {
                Error("Unidentified Code $H" + Hex(*w, 2) + " at $H" + Hex(offset, 4) + " in Header Code");
                return false;
            }
            offset = next;
            if (offset == mainStart) {
                NewLine(out_);
                Line(";*** Start of Main Aircraft Code ***");
                NewLine(out_);
            }
            PlaceLabel(offset, true);
            if (!FlushIfLarge()) return false;
        }
        return true;
    }

    // The word 0x0002: a layout 8 data block at a label, a layout 11
    // interpolate table after a Jump, otherwise Nop.
    std::optional<std::int64_t> LayoutDataOrNop(std::int64_t offset) {
        if (session_.mdlFormat == kLayoutCfsDefault) {
            std::int64_t k = targets_.IndexOf(offset);
            std::int64_t end = k > 0 ? targets_.At(k + 1) : 0;
            if (end > offset) return WriteLayout8Block(out_, file_, offset, end);
        }
        if (session_.mdlFormat == kLayoutRiff && previousWasJump_) return WriteLayout11Interpolate(out_, file_, offset);
        return FormatInstructionAt(out_, file_, offset, context_);
    }

    Step MainCode(std::int64_t start, std::int64_t end) {
        previousWasJump_ = false;
        lastJumpDisplacement_ = 0;
        // A walk that starts at a label (no entry code before it) places it first.
        if (targets_.At(labelCursor_) != 0 && targets_.At(labelCursor_) == start) {
            AppendLabelLine(out_, start, context_);
            ++labelCursor_;
        }
        std::int64_t offset = start;
        while (offset < end) {
            auto w = ReadU16(file_, offset);
            if (!w) {
                SeekError();
                return Step::Fail;
            }
            const bool lastWord = offset + 2 >= end;
            std::optional<std::int64_t> next;
            if (*w == 0x0000 || *w == 0x0001 || *w == 0x0003) {
                if (lastWord) next = offset + 2;  // the end-of-code word
                else next = WriteDataTable(out_, file_, *w, offset, offset - 4 + lastJumpDisplacement_);
            } else if (*w == kJump) {
                auto disp = ReadI16(file_, offset + 2);
                if (disp) {
                    lastJumpDisplacement_ = *disp;
                    std::int64_t target = offset + *disp;
                    if (walked_.Contains(target)) {
                        JumpLine(target);
                    } else {
                        Line("; *?**? Dummy Jump ?**?* ");
                        out_ += "   Jump( :[";
                        AppendDecimal(out_, *disp);
                        out_ += "] )";
                        NewLine(out_);
                    }
                    next = offset + 4;
                }
            } else if (*w == 0x0002) {
                next = LayoutDataOrNop(offset);
            } else if (IsWalkedCode(*w, false)) {
                next = FormatInstructionAt(out_, file_, offset, context_);
            } else if (lastWord) {
                ui_.ShowMessage(MessageKind::Warning,
                                "Unidentified Hex Code $H" + Hex(*w, 2) + " at End of File (Hex Offset $H" +
                                    Hex(offset, 4) + ")",
                                MessageButtons::Ok);
                Line("EndA");
                return Step::StopAtEndWord;
            } else if (previousWasJump_ && offset - 4 + lastJumpDisplacement_ > offset) {
                next = WriteInvalidDataTable(out_, file_, offset, offset - 4 + lastJumpDisplacement_);
            } else {
                Error("Unidentified Hex Code $H" + Hex(*w, 2) + " at Hex Offset $H" + Hex(offset, 4));
                return Step::Fail;
            }
            if (!next) {
                SeekError();
                return Step::Fail;
            }
            previousWasJump_ = *w == kJump;
            offset = *next;
            PlaceLabel(offset, false);
            if (!FlushIfLarge()) return Step::Fail;
        }
        return Step::Go;
    }

    void ExtraLabels() {
        while (targets_.At(labelCursor_) != 0) {
            Line(";  *~*~* Extra Label *~*~*");
            AppendLabelLine(out_, targets_.At(labelCursor_), context_);
            ++labelCursor_;
        }
    }

    const ModelSession& session_;
    const ListingRequest& request_;
    Bytes file_;
    UiPort& ui_;
    std::string& out_;
    const ListingSink* sink_;
    WalkedOffsets walked_;
    LabelTargets targets_;
    ListingContext context_;
    std::int64_t labelCursor_ = 1;
    bool previousWasJump_ = false;
    std::int64_t lastJumpDisplacement_ = 0;
};

}  // namespace

ListingText BuildSourceListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui) {
    ListingText result;
    // Roughly twelve characters of text per byte of code.
    result.text.reserve(static_cast<std::size_t>(std::max<std::int64_t>(r.mainCodeLength, 0)) * 12 + 8192);
    ListingWalk walk(s, r, file, ui, result.text, nullptr);
    result.outcome = walk.Run();
    if (result.outcome == ListingText::Outcome::Failed) result.text.clear();
    return result;
}

ListingText BuildSourceListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui,
                               const ListingSink& sink) {
    ListingText result;
    std::string piece;
    // A piece is handed over once it passes kSinkPiece: one instruction's
    // text seldom goes far beyond that.
    piece.reserve(2 * ListingWalk::kSinkPiece);
    ListingWalk walk(s, r, file, ui, piece, &sink);
    result.outcome = walk.Run();
    return result;
}

namespace {

// The listing streamed into a temporary file that takes sourcePath's place
// only when complete.
ListingStatus SaveListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui,
                          ListingStatus status) {
    AtomicFileWriter writer(r.sourcePath, Durability::Scratch);
    auto writeError = [&] {
        ui.ShowFileMessage(MessageKind::Error, "Error Writing Source File " + r.sourcePath, r.sourcePath,
                           writer.FailureReason());
        return status;
    };
    if (!writer.Open()) return writeError();
    bool writeFailed = false;
    ListingSink sink = [&](std::string_view piece) {
        writeFailed = !writer.Write(piece);
        return !writeFailed;
    };
    ListingText listing = BuildSourceListing(s, r, file, ui, sink);
    if (writeFailed) return writeError();
    if (listing.outcome == ListingText::Outcome::Failed) return status;
    if (!writer.Commit()) return writeError();
    status.outcome = ListingStatus::Outcome::Written;
    if (listing.outcome == ListingText::Outcome::Complete) {
        status.statusText = kSourceSavedText;
        status.sourceLabel = kUsingNewSourceText;
    }
    return status;
}

// Writing a model's listing over the model itself would lose the model.
bool RefusedOverModel(const ListingRequest& r, UiPort& ui) {
    if (!SameFile(r.sourcePath, r.modelPath)) return false;
    ui.ShowMessage(MessageKind::Error, kListingOverModelText + r.sourcePath, MessageButtons::Ok);
    return true;
}

}  // namespace

ListingStatus WriteSourceListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui) {
    ListingStatus status;
    if (RefusedOverModel(r, ui)) return status;
    status.statusText = kSavingSourceText;
    return SaveListing(s, r, file, ui, status);
}

ListingStatus WriteSourceListing(const ModelSession& s, const ListingRequest& r, UiPort& ui) {
    ListingStatus status;
    if (RefusedOverModel(r, ui)) return status;
    status.statusText = kSavingSourceText;
    // The model up to a little past its code block, as the open read it.
    LayoutMatch block;
    block.bglOffset = s.bglOffset;
    block.bglLength = s.bglLength;
    std::string reason;
    auto model = ReadFileStart(r.modelPath, ModelBytesNeeded(block), &reason);
    if (!model) {
        ui.ShowFileMessage(MessageKind::Error, "Error Opening .MDL File", r.modelPath, reason);
        return status;
    }
    return SaveListing(s, r, *model, ui, status);
}

}  // namespace quorvel
