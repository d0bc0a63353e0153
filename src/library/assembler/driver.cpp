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
// The second pass hands its bytes to the .bgl in pieces of about this size.
constexpr std::size_t kOutputPiece = 64 * 1024;

void LogRejected(AssemblyState& s, std::string_view keyword) {
    if (s.errorCode == 0) s.errorCode = kErrUnknownCommand;
    ++s.errorCount;
    // Put together in place: the keyword may be a line of any length.
    const std::string_view message = errorMessage(s.errorCode);
    std::string line = ErrorLinePrefix(s);
    line.reserve(line.size() + keyword.size() + 3 + message.size());
    line.append(keyword).append("   ").append(message);
    AppendLog(s, std::move(line));
}

using StatementFn = int (*)(AssemblyState&, char, std::string_view);

// Hands the bytes made so far to the .bgl.
void HandOver(AssemblyState& s, AtomicFileWriter& output) {
    output.Write(s.output.data(), s.output.size());
    s.output.clear();
}

// Runs one pass over the preprocessed lines; stops after the line on which
// the error count reached the limit. `output`, when given, takes the bytes
// as the pass makes them; otherwise they stay in s.output.
void RunPass(AssemblyState& s, LineReader& lines, StatementFn statement, AtomicFileWriter* output = nullptr) {
    lines.Rewind();
    s.reading.input = &lines;
    s.reading.lineNumber = 0;
    s.locationCounter = 0;
    s.errorCode = 0;
    for (;;) {
        // Nothing of the statement before is used any more.
        lines.Release();
        if (lines.AtEnd()) break;
        ++s.reading.lineNumber;
        SourceLine line = ReadSourceLine(s, lines.Take());
        if (!line.empty) {
            s.errorCode = 0;
            if (statement(s, line.firstChar, line.keyword) == 0) LogRejected(s, line.keyword);
        }
        if (output && s.output.size() >= kOutputPiece) HandOver(s, *output);
        if (s.errorCount >= kErrorLimit) break;
    }
    if (output) HandOver(s, *output);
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

// A file of the call that could not be read to its end fails the call.
bool CheckRead(AssemblyState& s, const LineReader& lines, std::string_view what, const std::string& path) {
    if (!lines.Failed()) return true;
    ++s.errorCount;
    AppendLog(s, "Error - the " + std::string(what) + " " + path + " cannot be read (" + lines.FailureReason() + ")");
    return false;
}

void EndFirstPassFailed(AssemblyState& s) {
    AppendLog(s, "Assembly Failed on 1st Pass  " + Count(s.errorCount) + " error(s)");
}

// The log's last line after a second pass.
void EndSecondPass(AssemblyState& s) {
    if (s.errorCount == 0) AppendLog(s, "Assembled OK");
    else AppendLog(s, "Assembly Failed   " + Count(s.errorCount) + " error(s)");
}

// The first pass over the preprocessed text. False, with the log ended,
// when it (or the preprocessor) counted errors.
bool RunFirstPass(AssemblyState& s, LineReader& lines, const std::string& preprocessedName) {
    ResetLabelTable(s);
    s.padChar = ' ';
    RunPass(s, lines, FirstPassStatement);
    CheckRead(s, lines, "preprocessed file", preprocessedName);
    if (s.errorCount != 0) {
        EndFirstPassFailed(s);
        return false;
    }
    AppendLog(s, preprocessedName + " 1st Pass Complete");
    return true;
}

// The second pass: the code to `output` when given, else to s.output. The
// log's last line is still to come.
void RunSecondPass(AssemblyState& s, LineReader& lines, const std::string& preprocessedName,
                   AtomicFileWriter* output = nullptr) {
    const auto size = static_cast<std::size_t>(std::max(s.locationCounter, 0)) + 4;
    s.output.clear();
    s.output.reserve(output ? std::min(size, 2 * kOutputPiece) : size);
    if (s.lengthPrefix) AppendLittleEndian32(s.output, s.areaLength);
    RunPass(s, lines, SecondPassStatement, output);
    CheckRead(s, lines, "preprocessed file", preprocessedName);
}

constexpr const char* kLogNotWritten = "Cannot write the error log AsmErr.log";

// AsmErr.log written as the call goes: emptied first, so that a stale log
// never describes this call, then filled line by line and put in place
// whole when the call ends. The caller hears of a log that cannot be
// written, since the log itself cannot tell.
class LogFile {
public:
    LogFile(const AssemblyFiles& files, AssemblyState& s, const LogSink& echo)
        : path_(files.log), state_(s), writer_(files.log, Durability::Scratch) {
        s.logSink = [this, &echo](std::string_view line) {
            writer_.Write(line);
            writer_.Write("\r\n", 2);
            if (echo) echo(line);
        };
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() { state_.logSink = nullptr; }

    bool Open() {
        std::string reason;
        if (WriteFileAtomically(path_, "", 0, &reason, Durability::Scratch) && writer_.Open()) return true;
        return Refused(reason.empty() ? writer_.FailureReason() : reason);
    }
    bool Commit() { return writer_.Commit() || Refused(writer_.FailureReason()); }

private:
    bool Refused(const std::string& reason) {
        if (state_.ui) state_.ui->ShowFileMessage(MessageKind::Error, kLogNotWritten, path_, reason);
        return false;
    }

    std::string path_;
    AssemblyState& state_;
    AtomicFileWriter writer_;
};

bool FailFirstPass(AssemblyState& s, LogFile& log) {
    EndFirstPassFailed(s);
    log.Commit();
    return false;
}

bool AssembleSourceFiles(const std::string& sourcePath, UiPort& ui, AssemblyState& s, const LogSink& echo);

}  // namespace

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
    s.preprocessedPath = files.preprocessed;
    // The preprocessed file's text is not kept: nothing reads it.
    LineReader lines(PreprocessText(s, files.folder, source));
    if (RunFirstPass(s, lines, files.preprocessed)) {
        RunSecondPass(s, lines, files.preprocessed);
        EndSecondPass(s);
    }
    return s.errorCount == 0;
}

bool AssembleSource(const std::string& sourcePath, UiPort& ui, AssemblyState& s, const LogSink& echo) {
    try {
        return AssembleSourceFiles(sourcePath, ui, s, echo);
    } catch (const std::bad_alloc&) {
        // A source too large for the memory left: the call fails as any
        // other, with the reason in the log.
        AssemblyFiles files = FilesForSource(sourcePath);
        s.log.clear();
        s.log.shrink_to_fit();
        s.output = {};
        s.ui = &ui;
        ++s.errorCount;
        LogFile log(files, s, echo);
        if (!log.Open()) return false;
        AppendLog(s, "Error - not enough memory to assemble " + sourcePath);
        AppendLog(s, "Assembly Failed   " + Count(s.errorCount) + " error(s)");
        log.Commit();
        return false;
    }
}

namespace {

bool AssembleSourceFiles(const std::string& sourcePath, UiPort& ui, AssemblyState& s, const LogSink& echo) {
    bool decimalComma = SystemUsesDecimalComma();
    if (!FileExists(sourcePath)) return false;

    AssemblyFiles files = FilesForSource(sourcePath);
    s.ui = &ui;
    s.decimalComma = decimalComma;
    ResetAssemblyState(s);
    s.preprocessedPath = files.preprocessed;
    LogFile log(files, s, echo);
    // A source named like a file the call writes would be replaced by it.
    const bool sourceIsLog = SameFile(sourcePath, files.log);
    if (sourceIsLog || SameFile(sourcePath, files.preprocessed) || SameFile(sourcePath, files.output)) {
        if (!sourceIsLog && !log.Open()) return false;
        ++s.errorCount;
        AppendLog(s, "Error - the source file " + sourcePath + " has the name of a file the assembler writes");
        EndFirstPassFailed(s);
        if (!sourceIsLog) log.Commit();
        return false;
    }
    if (!log.Open()) return false;

    std::string reason;
    {
        LineReader source;
        if (!source.Open(sourcePath, &reason)) {
            ++s.errorCount;
            AppendLog(s, "Error - the source file " + sourcePath + " cannot be read (" + reason + ")");
            return FailFirstPass(s, log);
        }
        // Written in pieces as it is made. Regenerated by every call: not
        // flushed to the disk. It is renamed over the old one, so that a
        // reader finds the old file or the new one, never none.
        AtomicFileWriter preprocessed(files.preprocessed, Durability::Scratch);
        const bool opened = preprocessed.Open();
        const bool written =
            Preprocess(s, files.folder, source, [&](std::string_view piece) { return preprocessed.Write(piece); });
        if (!CheckRead(s, source, "source file", sourcePath)) return FailFirstPass(s, log);
        if (!opened || !written || !preprocessed.Commit()) {
            ++s.errorCount;
            AppendLog(s, "Error - the preprocessed file " + files.preprocessed + " cannot be written (" +
                             preprocessed.FailureReason() + ")");
            return FailFirstPass(s, log);
        }
    }
    // Both passes read the file back, a block at a time.
    LineReader lines;
    if (!lines.Open(files.preprocessed, &reason)) {
        ++s.errorCount;
        AppendLog(s, "Error - the preprocessed file " + files.preprocessed + " cannot be read (" + reason + ")");
        return FailFirstPass(s, log);
    }
    if (!RunFirstPass(s, lines, files.preprocessed)) {
        log.Commit();
        return false;
    }

    // The .bgl is written as the pass goes, and put in place only when the
    // pass is clean: a failed pass leaves the older .bgl as it was (the
    // result and the log say the call failed), and a .bgl that may not be
    // written is refused and kept.
    {
        AtomicFileWriter output(files.output, Durability::Scratch);
        const bool opened = output.Open();
        RunSecondPass(s, lines, files.preprocessed, &output);
        if (s.errorCount == 0 && !(opened && output.Commit())) {
            ++s.errorCount;
            AppendLog(s, "Error - the output file " + files.output + " cannot be written (" + output.FailureReason() +
                             ")");
        }
    }
    EndSecondPass(s);
    return log.Commit() && s.errorCount == 0;
}

}  // namespace

}  // namespace quorvel::library
