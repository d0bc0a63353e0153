#include "library/driver.hpp"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <new>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/Bgl1stPass.hpp"
#include "library/Bgl2ndPass.hpp"
#include "library/SbmPreProc.hpp"
#include "library/tokenizer.hpp"

namespace quorvel::library {

namespace {

constexpr int kErrorLimit = 100;
// Beyond this the output vector grows as it goes.
constexpr std::size_t kOutputReserveLimit = 64 << 20;

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

void LogRejected(AssemblyState& s, const std::string& keyword) {
    if (s.errorCode == 0) s.errorCode = kErrUnknownCommand;
    ++s.errorCount;
    AppendLog(s, ErrorLinePrefix(s) + keyword + "   " + std::string(errorMessage(s.errorCode)));
}

using StatementFn = int (*)(AssemblyState&, char, const std::string&);

// The second pass's bytes go to the .bgl's temporary file in pieces, so a
// large output is never held whole; nothing looks back at bytes already
// encoded. The file takes the .bgl's place only after a clean pass.
struct OutputSpill {
    static constexpr std::size_t kPiece = 64 * 1024;
    AtomicFileWriter* writer = nullptr;  // none: the bytes stay in state.output
    bool failed = false;

    void Take(std::vector<std::uint8_t>& bytes) {
        if (!writer || failed) return;
        failed = !writer->Write(bytes.data(), bytes.size());
        bytes.clear();
    }
    void TakeIfLarge(std::vector<std::uint8_t>& bytes) {
        if (bytes.size() >= kPiece) Take(bytes);
    }
};

// Runs one pass over the preprocessed lines; stops after the line on which
// the error count reached the limit. The lines are lent to the state's
// reader for the pass and handed back.
void RunPass(AssemblyState& s, LineReader& lines, StatementFn statement, OutputSpill* spill = nullptr) {
    s.input = std::move(lines);
    s.input.Rewind();
    s.lineNumber = 0;
    s.locationCounter = 0;
    s.errorCode = 0;
    while (!s.input.AtEnd()) {
        bool normal = s.input.IsNormal(s.input.next);
        std::string_view raw = s.input.TakeView();
        ++s.lineNumber;
        SourceLine line = normal ? ReadNormalisedSourceLine(s, raw) : ReadSourceLine(s, raw);
        if (!line.empty) {
            s.errorCode = 0;
            if (statement(s, line.firstChar, line.keyword) == 0) LogRejected(s, line.keyword);
            if (spill) spill->TakeIfLarge(s.output);
        }
        if (s.errorCount >= kErrorLimit) break;
    }
    lines = std::move(s.input);
    s.input = LineReader{};
    // Nothing of the state may view the lines once the caller drops them.
    s.statementRest.Clear();
    s.statementLine = {};
}

std::string Count(int n) { return std::to_string(n); }

void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

constexpr const char* kLogNotWritten = "Cannot write the error log AsmErr.log";

// Writes the log; the call's result cannot be true without it, and the
// caller hears of a log that cannot be written, since the log itself
// cannot tell.
bool WriteLog(const AssemblyFiles& files, const AssemblyState& s) {
    std::string text = JoinLines(s.log);
    std::string reason;
    if (WriteFileAtomically(files.log, text.data(), text.size(), &reason, Durability::Scratch)) return true;
    if (s.ui) s.ui->ShowFileMessage(MessageKind::Error, kLogNotWritten, files.log, reason);
    return false;
}

bool FailFirstPass(const AssemblyFiles& files, AssemblyState& s) {
    AppendLog(s, "Assembly Failed on 1st Pass  " + Count(s.errorCount) + " error(s)");
    WriteLog(files, s);
    return false;
}

bool AssembleSourceFiles(const std::string& sourcePath, UiPort& ui, AssemblyState& s);

}  // namespace

AssemblyFiles FilesForSource(const std::string& sourcePath) {
    AssemblyFiles f;
    std::string folder = FolderOf(sourcePath);
    // A bare file name lies in the current folder, not in the root.
    if (folder.empty()) folder = ".";
    if (!IsPathSeparator(folder.back())) folder += PathSeparator();
    f.folder = folder;
    std::string name = FileNameOf(sourcePath);
    std::size_t dot = name.find('.');
    f.base = dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
    f.log = folder + "AsmErr.log";
    f.preprocessed = folder + f.base + "ppf";
    f.output = folder + f.base + "bgl";
    return f;
}

bool SystemUsesDecimalComma() {
    char text[32];
    std::snprintf(text, sizeof text, "%1.1f", 1.0);
    return text[1] == ',';
}

bool AssembleSource(const std::string& sourcePath, UiPort& ui) {
    AssemblyState state;
    return AssembleSource(sourcePath, ui, state);
}

bool AssembleSource(const std::string& sourcePath, UiPort& ui, AssemblyState& s) {
    try {
        return AssembleSourceFiles(sourcePath, ui, s);
    } catch (const std::bad_alloc&) {
        // A source too large for the memory left: the call fails as any
        // other, with the reason in the log.
        AssemblyFiles files = FilesForSource(sourcePath);
        s.log.clear();
        s.log.shrink_to_fit();
        s.output = {};
        ++s.errorCount;
        AppendLog(s, "Error - not enough memory to assemble " + sourcePath);
        AppendLog(s, "Assembly Failed   " + Count(s.errorCount) + " error(s)");
        s.ui = &ui;
        WriteLog(files, s);
        return false;
    }
}

namespace {

bool AssembleSourceFiles(const std::string& sourcePath, UiPort& ui, AssemblyState& s) {
    bool decimalComma = SystemUsesDecimalComma();
    if (!FileExists(sourcePath)) return false;

    AssemblyFiles files = FilesForSource(sourcePath);
    s.ui = &ui;
    s.decimalComma = decimalComma;
    ResetAssemblyState(s);
    // A source named like a file the call writes would be replaced by it.
    if (SameFile(sourcePath, files.log) || SameFile(sourcePath, files.preprocessed) ||
        SameFile(sourcePath, files.output)) {
        ++s.errorCount;
        AppendLog(s, "Error - the source file " + sourcePath + " has the name of a file the assembler writes");
        AppendLog(s, "Assembly Failed on 1st Pass  " + Count(s.errorCount) + " error(s)");
        if (!SameFile(sourcePath, files.log)) WriteLog(files, s);
        return false;
    }
    // The log is emptied first, so a stale one never describes this call.
    if (!WriteLog(files, s)) return false;

    PreprocessedText pre = PreprocessToText(s, files.folder, sourcePath);
    if (!pre.sourceRead) {
        ++s.errorCount;
        AppendLog(s, "Error - the source file " + sourcePath + " cannot be read");
        return FailFirstPass(files, s);
    }
    // Regenerated by every call, and the largest file written: no forced
    // write-out for it (see WriteFileAtomicallyRemovingOld).
    std::string reason;
    if (!WriteFileAtomicallyRemovingOld(files.preprocessed, pre.text.data(), pre.text.size(), &reason)) {
        ++s.errorCount;
        AppendLog(s, "Error - the preprocessed file " + files.preprocessed + " cannot be written (" + reason + ")");
        return FailFirstPass(files, s);
    }

    LineReader lines;
    lines.ViewText(pre.text);
    lines.normalForm = std::move(pre.normalForm);
    lines.lineEnds = std::move(pre.lineEnds);
    ResetLabelTable(s);
    s.padChar = ' ';
    RunPass(s, lines, FirstPassStatement);
    if (s.errorCount != 0) return FailFirstPass(files, s);
    AppendLog(s, files.preprocessed + " 1st Pass Complete");

    // An older .bgl is gone once a second pass starts; the new one is only
    // written when complete, so a failed pass leaves no .bgl that looks usable.
    RemoveFile(files.output);
    s.output.clear();
    AtomicFileWriter outputFile(files.output);
    OutputSpill spill;
    if (outputFile.Open()) spill.writer = &outputFile;
    // The first pass has sized the code: the output grows at most once.
    std::size_t held = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(s.locationCounter, 0)), 0,
                                               spill.writer ? 2 * OutputSpill::kPiece : kOutputReserveLimit);
    s.output.reserve(held + 4);
    if (s.lengthPrefix) AppendLittleEndian32(s.output, s.areaLength);
    RunPass(s, lines, SecondPassStatement, &spill);
    spill.Take(s.output);

    if (s.errorCount == 0 && (!spill.writer || spill.failed || !outputFile.Commit())) {
        ++s.errorCount;
        AppendLog(s, "Error - the output file " + files.output + " cannot be written (" + outputFile.FailureReason() +
                         ")");
    }
    if (s.errorCount == 0) {
        AppendLog(s, "Assembled OK");
        return WriteLog(files, s);
    }
    AppendLog(s, "Assembly Failed   " + Count(s.errorCount) + " error(s)");
    WriteLog(files, s);
    return false;
}

}  // namespace

}  // namespace quorvel::library
