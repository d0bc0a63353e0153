/*
 * Checks whether a model survives listing and reassembly. It opens the model with messages
 * collected rather than shown, writes its listing to the scratch folder, assembles the source in
 * memory, and compares the output with the model file over the spans the listing mode covers. A
 * stage that stops returns a Failed result naming its step, and a comparison reports the first
 * differing byte. The helpers find the instruction that holds an offset and look up labels in the
 * assembler's state.
 */
#include "shell/round_trip.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/text_format.hpp"
#include "input/open_model.hpp"
#include "library/assembler/assembly_state.hpp"
#include "library/assembler/driver.hpp"
#include "listing/multires.hpp"
#include "listing/source_listing.hpp"
#include "model/instruction_set.hpp"
#include "shell/result_messages.hpp"

namespace quorvel {

namespace {

// The outcome keeps its default, Failed.
RoundTripResult Fail(std::string step, std::string reason) {
    RoundTripResult r;
    r.step = std::move(step);
    r.reason = std::move(reason);
    return r;
}

// Prefers the first log line starting with "Error in Line", and falls back to the last log line.
std::string FirstErrorLine(const library::AssemblyState& st) {
    for (const auto& line : st.log)
        if (line.rfind("Error in Line", 0) == 0) return line;
    return st.log.empty() ? "no log" : st.log.back();
}

// The instruction that holds an absolute offset, as "Name at :Lxxxxxx".
std::string InstructionAt(const ModelSession& s, Bytes file, std::int64_t offset) {
    // Picks the greatest command offset not past the given one. The loop starts at index 1, so
    // commandOffsets[0] is never a candidate.
    std::int64_t start = -1;
    for (std::int32_t i = 1; i < s.CommandCount(); ++i) {
        std::int64_t c = s.commandOffsets[static_cast<std::size_t>(i)];
        if (c <= offset && c > start) start = c;
    }
    if (start < 0) return "before the first instruction";
    // A word that cannot be read shows as FFFF; an unknown or unnamed code is shown as its hex
    // word.
    auto code = ReadU16(file, start).value_or(0xFFFF);
    const auto* row = FindInstruction(code);
    std::string name = row && !row->name.empty() ? std::string(row->name) : Format("word %4.4x", {code});
    return name + " at :L" + Format("%6.6x", {static_cast<std::int64_t>(start)});
}

// Label offset (from the first code byte) after an assembly; empty when absent.
std::optional<std::int32_t> LabelOffset(const library::AssemblyState& st, const std::string& name) {
    for (const auto& l : st.labels)
        if (l.name == name) return l.offset;
    return std::nullopt;
}

struct Span {
    std::int64_t modelOffset;  // absolute offset in the model file
    std::int64_t codeOffset;   // offset in the assembled code
    std::int64_t length;
};

// Compares span by span and byte by byte, and stops at the first mismatch. Assembled code that
// runs out before a span ends also counts as a difference.
RoundTripResult Compare(const ModelSession& s, Bytes file, const std::vector<std::uint8_t>& code,
                        const std::vector<Span>& spans) {
    for (const auto& sp : spans) {
        for (std::int64_t i = 0; i < sp.length; ++i) {
            std::int64_t mo = sp.modelOffset + i, co = sp.codeOffset + i;
            bool haveCode = co >= 0 && co < static_cast<std::int64_t>(code.size());
            if (!haveCode || code[static_cast<std::size_t>(co)] != file[static_cast<std::size_t>(mo)]) {
                RoundTripResult r;
                r.outcome = RoundTripResult::Outcome::Different;
                r.firstDifference = mo;
                r.reason = "at :L" + Format("%6.6x", {mo}) + " in " + InstructionAt(s, file, mo) +
                           (haveCode ? Format(": model %2.2x, assembled %2.2x",
                                              {file[static_cast<std::size_t>(mo)], code[static_cast<std::size_t>(co)]})
                                     : std::string(": assembled code ends early"));
                return r;
            }
        }
    }
    // Reached only when every byte of every span matched.
    RoundTripResult r;
    r.outcome = RoundTripResult::Outcome::Identical;
    return r;
}

}  // namespace

RoundTripResult RunRoundTrip(const std::string& modelPath, ListingMode mode, const std::string& scratchDir) {
    ModelSession s;
    CollectingUi openUi;
    ModelRead read = OpenModelFile(s, modelPath, openUi);
    // Open problems go into openUi and no checker is given, so no repair is attempted;
    // FirstProblem then picks the message.
    ShowOpenResult(openUi, read.result, nullptr);
    const std::vector<std::uint8_t>* file = &read.bytes;
    if (!read.result) return Fail("open", openUi.FirstProblem("the model could not be opened"));

    std::string dir = scratchDir;
    // The separator is added once so that the file names below can be appended directly.
    if (dir.empty() || !IsPathSeparator(dir.back())) dir += PathSeparator();
    std::string base = s.modelName.empty() ? "model" : s.modelName;
    // For example, a model name "a.b" gives the base "a_b".
    std::replace(base.begin(), base.end(), '.', '_');  // the assembler cuts names at the first "."
    // Standard listings are written as .scx; macro and master listings are written as .scz.
    std::string listingPath = dir + base + (mode == ListingMode::Standard ? ".scx" : ".scz");

    ListingRequest req = MakeListingRequest(s, listingPath, mode);
    CollectingUi listUi;
    ListingText listing = BuildSourceListing(s, req, *file, listUi);
    if (listing.outcome == ListingText::Outcome::Failed)
        return Fail("list", listUi.FirstProblem("the listing could not be written"));
    // The listing stays on disk for inspection; in macro mode the one-line master reads it back by
    // this path.
    if (!WriteFileAtomically(listingPath, listing.text)) return Fail("list", "cannot write " + listingPath);

    const std::string warning = listing.warning;

    // A macro listing is not a source of its own: a one-line master invokes
    // it. A master invokes two macro files; the model's own macro listing
    // stands in for both. The macro files are read from disk; the source is
    // assembled in memory.
    std::string sourcePath = listingPath;
    std::string source = listing.text;
    if (mode != ListingMode::Standard) {
        // In macro mode the listing already is the macro listing and is reused; in master mode a
        // separate macro listing is built from the same session.
        ListingRequest macroReq = MakeListingRequest(s, listingPath, ListingMode::MultiResMacro);
        ListingText macro = mode == ListingMode::MultiResMacro ? listing
                                                              : BuildSourceListing(s, macroReq, *file, listUi);
        if (macro.outcome == ListingText::Outcome::Failed)
            return Fail("list", listUi.FirstProblem("the macro listing could not be written"));
        if (mode == ListingMode::MultiResMacro) {
            sourcePath = dir + base + "_master.scx";
            // The master exists only in memory, and sourcePath is used only to derive the
            // assembler's files.
            source = "Area( R )\r\nMacro( \"" + listingPath + "\" )\r\nEndA\r\n";
        } else {
            // Both files that the master invokes, MacroFileBase plus "a" and "b", receive the same
            // macro text.
            std::string macroBase = MacroFileBase(listingPath);
            for (const char* letter : {"a", "b"})
                if (!WriteFileAtomically(macroBase + letter, macro.text))
                    return Fail("list", "cannot write " + macroBase + letter);
        }
    }

    library::AssemblyState st;
    CollectingUi asmUi;
    bool assembled = library::AssembleText(source, library::FilesForSource(sourcePath), asmUi, st);
    if (!assembled) {
        auto failed = Fail("assemble", FirstErrorLine(st));
        failed.listingPath = listingPath;  // kept for inspection
        failed.listingWarning = warning;
        return failed;
    }
    // The first four bytes of the assembler output are dropped before comparing, so fewer than
    // four means no code came back.
    if (st.output.size() < 4) return Fail("assemble", "no code");
    std::vector<std::uint8_t> code(st.output.begin() + 4, st.output.end());  // code and end word

    // This is one past the code block, and it is reported as the first difference when only the
    // length disagrees.
    std::int64_t blockEnd = static_cast<std::int64_t>(s.bglOffset) + s.bglLength;
    std::vector<Span> spans;
    if (mode == ListingMode::Standard) {
        // Standard code must be the block's length, or two bytes longer with the end word.
        // Otherwise the bytes are still compared first, so a real difference is reported ahead of
        // the length; only when they all match is the length named, with the end word's two bytes
        // subtracted from the code size.
        if (static_cast<std::int64_t>(code.size()) != s.bglLength &&
            static_cast<std::int64_t>(code.size()) != s.bglLength + 2) {
            auto r = Compare(s, *file, code, {{s.bglOffset, 0, s.bglLength}});
            if (r.outcome == RoundTripResult::Outcome::Identical) {
                r.outcome = RoundTripResult::Outcome::Different;
                r.firstDifference = blockEnd;
                r.reason = Format("assembled code is %d bytes, the block %d", {static_cast<std::int64_t>(code.size()) - 2,
                                                                              static_cast<std::int64_t>(s.bglLength)});
            }
            r.listingPath = listingPath;
            r.listingWarning = warning;
            return r;
        }
        spans.push_back({s.bglOffset, 0, s.bglLength});
    } else if (mode == ListingMode::MultiResMacro) {
        // Macro mode compares only the main code: its start in the file against the start of the
        // assembled code.
        spans.push_back({req.mainCodeStart, 0, MacroMainCodeLength(s, req, *file)});
    } else {
        // Master mode uses two spans. The entry code runs from the block start to the main code,
        // for example bglOffset 100 and mainCodeStart 160 give 60 bytes at assembled offset 0. The
        // main code is compared against the code at the :hires label.
        auto hires = LabelOffset(st, ":hires");
        if (!hires) return Fail("compare", "no :HiRes label in the master listing");
        std::int64_t entryLength = req.mainCodeStart - s.bglOffset;
        spans.push_back({s.bglOffset, 0, entryLength});
        spans.push_back({req.mainCodeStart, *hires, req.mainCodeLength});
    }
    // The block's final zero word comes back as the end word of "EndA".
    auto r = Compare(s, *file, code, spans);
    r.listingPath = listingPath;
    r.listingWarning = warning;
    return r;
}

// The listing's warning is added only to a difference, which it may explain.
std::string DescribeRoundTrip(const RoundTripResult& r) {
    switch (r.outcome) {
        case RoundTripResult::Outcome::Identical: return "identical";
        case RoundTripResult::Outcome::Different:
            return "different " + r.reason + (r.listingWarning.empty() ? "" : " (the listing warned: " + r.listingWarning + ")");
        case RoundTripResult::Outcome::Failed: return "failed (" + r.step + "): " + r.reason;
    }
    // Reached only for a value outside the three outcomes.
    return {};
}

}  // namespace quorvel
