/*
 * Runs both assembler passes over lines held in memory. ReaderOf joins the lines with CR LF into a
 * single LineReader. RunPasses resets one AssemblyState and runs the first pass. Only if no error
 * was counted does it rewind the same reader and run the second pass, which depends on the labels
 * the first pass left in that state. Output bytes, log, area length and labels are then copied
 * into a PassResult.
 */
#include "pass_fixture.hpp"

#include "library/assembler/Bgl1stPass.hpp"
#include "library/assembler/Bgl2ndPass.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library::test {

namespace {

using StatementFn = int (*)(AssemblyState&, char, std::string_view);

void RunPass(AssemblyState& s, LineReader& lines, StatementFn statement) {
    lines.Rewind();
    s.reading.input = &lines;
    s.reading.lineNumber = 0;
    s.locationCounter = 0;
    while (!lines.AtEnd()) {
        ++s.reading.lineNumber;
        SourceLine line = ReadSourceLine(s, lines.Take());
        if (line.empty) continue;
        // Cleared before each statement so that a code left over from an earlier line is not
        // reported for this one.
        s.errorCode = 0;
        if (statement(s, line.firstChar, line.keyword) == 0) {
            // A handler returns 0 on failure; if it failed without setting a code, the line is
            // reported as an unknown command.
            if (s.errorCode == 0) s.errorCode = kErrUnknownCommand;
            ++s.errorCount;
            AppendLog(s, ErrorLinePrefix(s) + std::string(line.keyword) + "   " + std::string(errorMessage(s.errorCode)));
        }
    }
    // Clears the pointer to the caller's reader, which does not outlive this call.
    s.reading.input = nullptr;
}

}  // namespace

LineReader ReaderOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return LineReader(text);
}

PassResult RunPasses(const std::vector<std::string>& lines, UiPort* ui) {
    AssemblyState s;
    s.ui = ui;
    ResetAssemblyState(s);
    LineReader reader = ReaderOf(lines);
    RunPass(s, reader, FirstPassStatement);
    PassResult r;
    r.firstPassOk = s.errorCount == 0;
    if (r.firstPassOk) RunPass(s, reader, SecondPassStatement);
    r.ok = s.errorCount == 0;
    r.bytes = s.output;
    r.log = s.log;
    r.areaLength = s.areaLength;
    r.labels = s.labels;
    return r;
}

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words) {
    std::vector<std::uint8_t> out;
    for (auto w : words) {
        // Little-endian, low byte first, so 0xFFF8 becomes F8 FF.
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

}  // namespace quorvel::library::test
