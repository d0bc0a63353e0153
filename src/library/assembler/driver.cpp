#include "library/assembler/driver.hpp"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <new>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/assembler/Bgl1stPass.hpp"
#include "library/assembler/Bgl2ndPass.hpp"
#include "library/assembler/SbmPreProc.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

namespace {

constexpr int kErrorLimit = 100;

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

void LogRejected(AssemblyState& s, std::string_view keyword) {
    if (s.errorCode == 0) s.errorCode = kErrUnknownCommand;
    ++s.errorCount;
    AppendLog(s, ErrorLinePrefix(s) + std::string(keyword) + "   " + std::string(errorMessage(s.errorCode)));
}

using StatementFn = int (*)(AssemblyState&, char, std::string_view);

// Runs one pass over the preprocessed lines; stops after the line on which
// the error count reached the limit.
void RunPass(AssemblyState& s, LineReader& lines, StatementFn statement) {
    lines.Rewind();
    s.reading.input = &lines;
    s.reading.lineNumber = 0;
    s.locationCounter = 0;
    s.errorCode = 0;
    while (!lines.AtEnd()) {
        ++s.reading.lineNumber;
        SourceLine line = ReadSourceLine(s, lines.Take());
        if (!line.empty) {
            s.errorCode = 0;
            if (statement(s, line.firstChar, line.keyword) == 0) LogRejected(s, line.keyword);
        }
        if (s.errorCount >= kErrorLimit) break;
    }
    // Nothing of the state views the lines once the caller drops them.
    s.reading.input = nullptr;
    s.reading.currentLine = {};
    s.reading.statementRest = {};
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

void EndFirstPassFailed(AssemblyState& s) {
    AppendLog(s, "Assembly Failed on 1st Pass  " + Count(s.errorCount) + " error(s)");
}

bool FailFirstPass(const AssemblyFiles& files, AssemblyState& s) {
    EndFirstPassFailed(s);
    WriteLog(files, s);
    return false;
}

// The log's last line after a second pass.
void EndSecondPass(AssemblyState& s) {
    if (s.errorCount == 0) AppendLog(s, "Assembled OK");
    else AppendLog(s, "Assembly Failed   " + Count(s.errorCount) + " error(s)");
}

// Both passes over the preprocessed text. False, with the log ended, when
// the first pass (or the preprocessor) counted errors; true when the second
// pass ran, its code in s.output and the log's last line still to come.
bool RunPasses(AssemblyState& s, LineReader& lines, std::string_view preprocessedName) {
    ResetLabelTable(s);
    s.padChar = ' ';
    RunPass(s, lines, FirstPassStatement);
    if (s.errorCount != 0) {
        EndFirstPassFailed(s);
        return false;
    }
    AppendLog(s, std::string(preprocessedName) + " 1st Pass Complete");
    s.output.clear();
    s.output.reserve(static_cast<std::size_t>(std::max(s.locationCounter, 0)) + 4);
    if (s.lengthPrefix) AppendLittleEndian32(s.output, s.areaLength);
    RunPass(s, lines, SecondPassStatement);
    return true;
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

bool AssembleText(std::string_view source, const AssemblyFiles& files, UiPort& ui, AssemblyState& s) {
    s.ui = &ui;
    s.decimalComma = SystemUsesDecimalComma();
    ResetAssemblyState(s);
    // The preprocessed file's text is not kept: nothing reads it.
    PreprocessedSource preprocessed =
        PreprocessText(s, files.folder, std::string(source), [](std::string_view) { return true; });
    if (RunPasses(s, preprocessed.lines, files.preprocessed)) EndSecondPass(s);
    return s.errorCount == 0;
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

    auto source = ReadTextFile(sourcePath);
    if (!source) {
        ++s.errorCount;
        AppendLog(s, "Error - the source file " + sourcePath + " cannot be read");
        return FailFirstPass(files, s);
    }
    // Written in pieces as it is made. Regenerated by every call, and the
    // largest file written: not flushed to the disk, the old one removed
    // just before the new one takes its place (see
    // WriteFileAtomicallyRemovingOld).
    AtomicFileWriter preprocessedFile(files.preprocessed, Durability::Scratch);
    const bool opened = preprocessedFile.Open();
    PreprocessedSource preprocessed = PreprocessText(
        s, files.folder, std::move(*source), [&](std::string_view piece) { return preprocessedFile.Write(piece); });
    if (!opened || !preprocessed.fileWritten || !preprocessedFile.Commit(true)) {
        ++s.errorCount;
        AppendLog(s, "Error - the preprocessed file " + files.preprocessed + " cannot be written (" +
                         preprocessedFile.FailureReason() + ")");
        return FailFirstPass(files, s);
    }
    if (!RunPasses(s, preprocessed.lines, files.preprocessed)) {
        WriteLog(files, s);
        return false;
    }

    // An older .bgl is gone once a second pass has run; the new one is only
    // written when complete, so a failed pass leaves no .bgl that looks usable.
    RemoveFile(files.output);
    std::string reason;
    if (s.errorCount == 0 && !WriteFileAtomically(files.output, s.output.data(), s.output.size(), &reason)) {
        ++s.errorCount;
        AppendLog(s, "Error - the output file " + files.output + " cannot be written (" + reason + ")");
    }
    EndSecondPass(s);
    return WriteLog(files, s) && s.errorCount == 0;
}

}  // namespace

}  // namespace quorvel::library
