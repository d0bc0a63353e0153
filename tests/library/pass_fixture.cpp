#include "pass_fixture.hpp"

#include "library/assembler/Bgl1stPass.hpp"
#include "library/assembler/Bgl2ndPass.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library::test {

namespace {

using StatementFn = int (*)(AssemblyState&, char, const std::string&);

void RunPass(AssemblyState& s, const std::vector<std::string>& lines, StatementFn statement) {
    s.input = LineReader{lines, 0};
    s.lineNumber = 0;
    s.locationCounter = 0;
    while (!s.input.AtEnd()) {
        std::string raw = s.input.Take();
        ++s.lineNumber;
        SourceLine line = ReadSourceLine(s, raw);
        if (line.empty) continue;
        s.errorCode = 0;
        if (statement(s, line.firstChar, line.keyword) == 0) {
            if (s.errorCode == 0) s.errorCode = kErrUnknownCommand;
            ++s.errorCount;
            AppendLog(s, ErrorLinePrefix(s) + line.keyword + "   " + std::string(errorMessage(s.errorCode)));
        }
    }
}

}  // namespace

PassResult RunPasses(const std::vector<std::string>& lines, UiPort* ui) {
    AssemblyState s;
    s.ui = ui;
    ResetAssemblyState(s);
    RunPass(s, lines, FirstPassStatement);
    PassResult r;
    r.firstPassOk = s.errorCount == 0;
    if (r.firstPassOk) RunPass(s, lines, SecondPassStatement);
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
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

}  // namespace quorvel::library::test
