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

enum class Step : std::uint8_t { Go, StopAtEndWord, Fail };

bool IsDataTableWord(std::uint16_t w) {
    return w == op::InterpolationTable || w == op::TranslationTable || w == op::RotationTable;
}

// The name of what starts with the word w, for the comment over its raw
// words.
std::string PieceName(std::uint16_t w) {
    switch (w) {
        case op::InterpolationTable: return "Interpolate Data Table";
        case op::TranslationTable: return "Animate Translation Data Table";
        case op::RotationTable: return "Animate Rotation Data Table";
        default: break;
    }
    const InstructionInfo* row = FindInstruction(w);
    return row && !row->name.empty() ? std::string(row->name) + "( )" : std::string("Data");
}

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
        context_.inexact = &inexact_;
    }

    ListingText::Outcome Run() {
        std::int64_t mainLength = request_.mainCodeLength;
        const std::int64_t mainStart = request_.mainCodeStart;
        if (request_.mode == ListingMode::MultiResMacro) {
            WriteMacroHeader(out_, session_, request_, context_, labelCursor_);
            mainLength = MacroMainCodeLength(session_, request_, file_);
        } else {
            WriteFileHeaderBlock(out_, session_, request_);
            // A master assembles its entry code apart from its main code,
            // which follows the resolution preamble; the label of the main
            // code's start leads to the preamble.
            Reach(session_.bglOffset, request_.mode == ListingMode::Standard ? BlockEnd() : mainStart);
            if (!EntryCode()) return ListingText::Outcome::Failed;
            if (request_.mode == ListingMode::MultiResMaster) WriteMasterPreamble(out_, session_, request_);
        }
        const std::int64_t mainEnd = mainStart + mainLength;
        MainCodeReach(mainEnd);
        // A main code with no entry code before it starts at a label.
        if (targets_.At(labelCursor_) != 0 && targets_.At(labelCursor_) == mainStart) {
            AppendLabelLine(out_, mainStart, context_);
            ++labelCursor_;
        }
        Step step = Walk(mainStart, mainEnd, false);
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

    std::string Warning() const { return InexactListingWarning(inexact_); }

    // Hands the text built so far to the sink, if there is one. The text
    // is only ever handed over between instructions, where nothing that is
    // still to be written looks back at it.
    bool Flush() {
        if (!sink_) return true;
        CountLinesTo(out_.size());
        countedTo_ = 0;
        bool taken = (*sink_)(out_);
        out_.clear();
        return taken;
    }

    // Keeps the line of every instruction written from now on.
    void KeepLines(std::vector<ListingLine>* lines) { lines_ = lines; }
    bool FlushIfLarge() { return out_.size() < kSinkPiece || Flush(); }
    static constexpr std::size_t kSinkPiece = 64 * 1024;

private:
    void CountLinesTo(std::size_t to) {
        if (!lines_) return;
        linesBefore_ += std::count(out_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                                   out_.begin() + static_cast<std::ptrdiff_t>(to), '\n');
        countedTo_ = to;
    }

    // The line of the statement written from `mark`: past the comment lines
    // written over it.
    void KeepLine(std::int64_t offset, std::size_t mark) {
        if (!lines_) return;
        CountLinesTo(mark);
        std::int64_t line = linesBefore_ + 1;
        for (std::size_t at = mark; at < out_.size();) {
            std::size_t text = out_.find_first_not_of(" \t", at);
            if (text == std::string::npos || out_[text] != ';') break;
            std::size_t end = out_.find('\n', text);
            if (end == std::string::npos) break;
            at = end + 1;
            ++line;
        }
        lines_->push_back({offset, line});
    }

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

    std::int64_t BlockEnd() const { return static_cast<std::int64_t>(session_.bglOffset) + session_.bglLength; }

    void Reach(std::int64_t from, std::int64_t to) {
        context_.reachFrom = from;
        context_.reachTo = to;
    }

    // The labels a reference in the main code may name.
    void MainCodeReach(std::int64_t mainEnd) {
        const std::int64_t mainStart = request_.mainCodeStart;
        switch (request_.mode) {
            case ListingMode::Standard: Reach(session_.bglOffset, BlockEnd()); break;
            case ListingMode::MultiResMaster: {
                // After entry code, the main code's own start is the
                // preamble's.
                const bool entryCode = EntryCodeStart(session_.mdlFormat, session_.bglOffset) >= 0;
                Reach(entryCode ? mainStart + 1 : mainStart, BlockEnd());
                break;
            }
            case ListingMode::MultiResMacro: Reach(mainStart, mainEnd); break;
        }
    }

    // Reading past the end of the model file: the file is shorter than its
    // code block says.
    bool SeekError() {
        Error("FileSeek Error");
        return false;
    }

    void JumpLine(std::int64_t target) {
        out_ += KeywordText(op::Jump);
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

    // Whether a label the listing still has to place lies inside (from, to).
    bool LabelInside(std::int64_t from, std::int64_t to) const {
        for (std::int64_t k = labelCursor_; targets_.At(k) != 0 && targets_.At(k) < to; ++k)
            if (targets_.At(k) > from) return true;
        return false;
    }

    // The bytes [from, to) as raw words under a comment that says why, with
    // every label among them at its own offset.
    void RawPiece(Bytes code, std::int64_t from, std::int64_t to, const std::string& why) {
        out_ += ";**** ";
        out_ += why;
        out_ += " - written as raw data ****";
        NewLine(out_);
        std::int64_t at = from;
        auto words = [&](std::int64_t upTo) {
            if (upTo > at) WriteRawWords(out_, code.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(upTo - at)));
            at = std::max(at, upTo);
        };
        for (std::int32_t t = targets_.At(labelCursor_); t != 0 && t < to; t = targets_.At(labelCursor_)) {
            words(t);
            AppendLabelLine(out_, t, context_);
            ++labelCursor_;
        }
        words(to);
    }

    // Why a piece that does not fit its place is written raw.
    std::string DoesNotFit(const std::string& name, std::int64_t limit, std::int64_t end, bool entry) const {
        if (limit < end) return name + " overlapping the instruction at :L" + Hex(limit, 6);
        if (entry) return name + " running into the main code";
        if (end == BlockEnd()) return name + " running past the end of the code block";
        return name + " running past the end of the listed code";
    }

    // A Jump (0x0D): its displacement is kept for the data that may follow.
    std::optional<std::int64_t> JumpPiece(Bytes code, std::int64_t offset, bool entry) {
        auto disp = ReadI16(code, offset + 2);
        if (!disp) return std::nullopt;
        lastJumpDisplacement_ = *disp;
        const std::int64_t target = offset + *disp;
        const bool labelled = walked_.Contains(target) && context_.NamesLabel(target);
        if (!entry) {
            if (labelled) {
                JumpLine(target);
            } else {
                Line("; *?**? Dummy Jump ?**?* ");
                out_ += "   Jump( :[";
                AppendDecimal(out_, *disp);
                out_ += "] )";
                NewLine(out_);
            }
        } else {
            if (*disp >= 0 && labelled) {
                JumpLine(target);
            } else {
                // The raw Jump in every listing: a master that left it out
                // would lose its four bytes.
                Line("; ***** Dummy Jump ***** ");
                out_ += "    dwx( 000D ";
                AppendHexUpper(out_, static_cast<std::uint16_t>(*disp), 4);
                out_ += " )";
                NewLine(out_);
            }
            NewLine(out_);
        }
        return offset + 4;
    }

    // The word 0x0002: a layout 8 data block at a label, a layout 11
    // interpolate table after a Jump, otherwise Nop.
    std::optional<std::int64_t> LayoutDataOrNop(Bytes code, std::int64_t offset, bool afterJump) {
        if (session_.mdlFormat == kLayoutCfsDefault) {
            std::int64_t k = targets_.IndexOf(offset);
            std::int64_t end = k > 0 ? targets_.At(k + 1) : 0;
            if (end > offset) return WriteLayout8Block(out_, code, offset, end);
        }
        if (session_.mdlFormat == kLayoutRiff && afterJump) return WriteLayout11Interpolate(out_, code, offset);
        return FormatInstructionAt(out_, code, offset, context_);
    }

    // Writes what starts at `offset`, in the walk of [.., end), and sets
    // `next` to where it ends. What the walk cannot write as a statement
    // that gives its bytes back, it writes as raw words: a piece that runs
    // past the end of its part of the code, or into an instruction the scan
    // walked, or that holds a label.
    Step Piece(Bytes code, std::int64_t offset, std::int64_t end, bool entry, std::int64_t& next) {
        const std::int64_t limit = std::min(walked_.NextAfter(offset), end);
        const std::size_t mark = out_.size();
        const InexactPlaces inexactBefore = inexact_;  // raw words leave nothing out
        const bool afterJump = previousWasJump_;
        previousWasJump_ = false;
        const std::int64_t jumpTarget = offset - 4 + lastJumpDisplacement_;
        auto w = ReadU16(code, offset);
        if (!w) {
            RawPiece(code, offset, end, "A single byte at the end");
            next = end;
            return Step::Go;
        }
        const bool lastWord = offset + 2 >= end;
        std::optional<std::int64_t> n;
        if (IsDataTableWord(*w)) {
            if (!lastWord || entry) {
                n = WriteDataTable(out_, code, *w, offset, jumpTarget);
            } else if (*w == op::InterpolationTable) {
                n = offset + 2;  // the end-of-code word, which "EndA" gives back
            } else {
                RawPiece(code, offset, end, PieceName(*w) + " word at the end of the code");
                next = end;
                return Step::Go;
            }
        } else if (*w == op::Jump) {
            n = JumpPiece(code, offset, entry);
            previousWasJump_ = n.has_value();
        } else if (*w == op::Nop && !entry) {
            n = LayoutDataOrNop(code, offset, afterJump);
        } else if (IsWalkedCode(*w, entry) || IsWalkedCode(*w, !entry)) {
            // Any code the scan walks: an entry code's instruction in the
            // main code, or the other way round, is still an instruction.
            n = FormatInstructionAt(out_, code, offset, context_);
        } else if (lastWord && !entry) {
            ui_.ShowMessage(MessageKind::Warning,
                            "Unidentified Hex Code $H" + Hex(*w, 2) + " at End of File (Hex Offset $H" +
                                Hex(offset, 4) + ")",
                            MessageButtons::Ok);
            // The word itself first, so that nothing of the code is lost, and
            // the labels past it, which references may name. A macro listing
            // holds no "EndA": it would end the master that takes it in.
            RawPiece(code, offset, end, "Unidentified Hex Code at the end of the code");
            ExtraLabels();
            Line(request_.mode == ListingMode::MultiResMacro ? ";;;End of Macro File" : "EndA");
            return Step::StopAtEndWord;
        } else if (afterJump && jumpTarget > offset) {
            n = WriteInvalidDataTable(out_, code, offset, jumpTarget);
        } else if (afterJump || !walked_.Contains(offset)) {
            // Bytes the scan did not walk as instructions: data behind a
            // Jump back, or bytes between the instructions it walked.
            RawPiece(code, offset, limit, afterJump ? "Data after a Jump back" : "Bytes the code scan stepped over");
            next = limit;
            return Step::Go;
        } else if (entry) {
            Error("Unidentified Code $H" + Hex(*w, 2) + " at $H" + Hex(offset, 4) + " in Header Code");
            return Step::Fail;
        } else {
            Error("Unidentified Hex Code $H" + Hex(*w, 2) + " at Hex Offset $H" + Hex(offset, 4));
            return Step::Fail;
        }
        if (!n || *n > limit) {
            out_.resize(mark);
            inexact_ = inexactBefore;
            RawPiece(code, offset, limit, DoesNotFit(PieceName(*w), limit, end, entry));
            next = limit;
        } else if (LabelInside(offset, *n)) {
            out_.resize(mark);
            inexact_ = inexactBefore;
            RawPiece(code, offset, *n, PieceName(*w) + " with a Call or Jump target inside it");
            next = *n;
        } else {
            KeepLine(offset, mark);
            next = *n;
        }
        return Step::Go;
    }

    // The walk of one part of the code, [start, end): the entry code or the
    // main code. It reads nothing at or beyond `end`.
    Step Walk(std::int64_t start, std::int64_t end, bool entry) {
        previousWasJump_ = false;
        lastJumpDisplacement_ = 0;
        if (start >= end) return Step::Go;
        if (!HasBytes(file_, start, end - start)) {
            SeekError();
            return Step::Fail;
        }
        const Bytes code = file_.first(static_cast<std::size_t>(end));
        std::int64_t offset = start;
        while (offset < end) {
            std::int64_t next = end;
            Step step = Piece(code, offset, end, entry, next);
            if (step != Step::Go) return step;
            offset = next;
            if (entry && offset == end) {
                NewLine(out_);
                Line(";*** Start of Main Aircraft Code ***");
                NewLine(out_);
            }
            PlaceLabel(offset, entry);
            if (!FlushIfLarge()) return Step::Fail;
        }
        return Step::Go;
    }

    bool EntryCode() {
        const std::int64_t start = EntryCodeStart(session_.mdlFormat, session_.bglOffset);
        if (start < 0) return true;
        Line("; **** Disassembly of MDL Entry Code ****");
        if (targets_.At(1) != 0) AppendLabelLine(out_, targets_.At(1), context_);
        labelCursor_ = 2;
        return Walk(start, request_.mainCodeStart, true) == Step::Go;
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
    InexactPlaces inexact_;
    std::int64_t labelCursor_ = 1;
    std::vector<ListingLine>* lines_ = nullptr;
    std::int64_t linesBefore_ = 0;  // line ends written before out_[countedTo_]
    std::size_t countedTo_ = 0;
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
    else result.warning = walk.Warning();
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
    if (result.outcome != ListingText::Outcome::Failed) result.warning = walk.Warning();
    return result;
}

std::vector<ListingLine> ListingLinesOf(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui) {
    std::vector<ListingLine> lines;
    std::string piece;
    // A sink that keeps nothing: only the line count is wanted.
    ListingSink discard = [](std::string_view) { return true; };
    ListingWalk counting(s, r, file, ui, piece, &discard);
    counting.KeepLines(&lines);
    if (counting.Run() == ListingText::Outcome::Failed) return {};
    std::sort(lines.begin(), lines.end(), [](const ListingLine& a, const ListingLine& b) { return a.offset < b.offset; });
    return lines;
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
    status.warning = listing.warning;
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
