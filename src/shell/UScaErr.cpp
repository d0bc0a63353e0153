#include "shell/UScaErr.hpp"

#include <optional>
#include <string_view>
#include <thread>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/assembler/SbmPreProc.hpp"
#include "shell/assemblers.hpp"
#include "shell/text_lines.hpp"

namespace quorvel {

TFmScaErr::TFmScaErr() {
    caption = "Compiler Error Log";
    clientWidth = width = kLogOnlyWidth;
    clientHeight = height = 199;
    RichEdit1.readOnly = true;
    memSource.readOnly = true;
    memSource.visible = false;
    BitBtn1.caption = "OK";
    BitBtn1.enabled = false;
    BitBtn1.isDefault = true;  // Enter accepts a clean log
    BitBtn2.caption = "Abort";
}

void TFmScaErr::PlaceOver(int mainTop, int mainLeft) {
    top = mainTop + 60;
    left = mainLeft + 16;
}

void TFmScaErr::FormShow() {
    modalResult = ModalResult::None;
    RichEdit1.lines.clear();
    TraceErrorLines();
    BitBtn1.enabled = false;
    BitBtn2.enabled = true;
    std::string name = AssemblerLogName(designatedAssembler);
    if (name.empty()) {  // ScFree.exe leaves no log to show
        logPath_.clear();
        modalResult = ModalResult::Abort;
        return;
    }
    logPath_ = sourceFolder + name;
    // The assembler may still be writing the log when the timer sees it.
    auto start = std::chrono::steady_clock::now();
    while (!OpenableExclusively(logPath_) && std::chrono::steady_clock::now() - start < waitLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RichEdit1.lines = SplitLines(ReadTextFile(logPath_).value_or(std::string()));
    BitBtn1.enabled = HasSuccessMark(designatedAssembler, RichEdit1.lines);
    TraceErrorLines();
}

namespace {

constexpr std::string_view kErrorLead = "Error in Line ";

// The preprocessed file's line a pass's error line names: "Error in Line N
// -  keyword ...". The preprocessor's own lines (" - Macro(") and its order
// warnings (a blank after " -  ") count the source's lines, not these.
std::optional<std::size_t> PassErrorLine(const std::string& text) {
    if (text.compare(0, kErrorLead.size(), kErrorLead) != 0) return std::nullopt;
    std::size_t at = kErrorLead.size(), number = 0, digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
        number = number * 10 + static_cast<std::size_t>(text[at++] - '0');
        ++digits;
    }
    if (digits == 0 || text.compare(at, 4, " -  ") != 0) return std::nullopt;
    if (at + 4 >= text.size() || text[at + 4] == ' ') return std::nullopt;
    return number;
}

}  // namespace

// The assembler's log keeps its own text; beside it, each error of the
// passes is traced back through the preprocessor to the listing or macro
// file and the line it came from.
void TFmScaErr::TraceErrorLines() {
    memSource.lines.assign(RichEdit1.lines.size(), std::string());
    fileOfLine_.assign(RichEdit1.lines.size(), std::string());
    memSource.visible = false;
    clientWidth = width = kLogOnlyWidth;
    if (designatedAssembler != kTolvaneItem || sourcePath.empty()) return;
    std::optional<library::PreprocessedOrigins> origins;
    for (std::size_t i = 0; i < RichEdit1.lines.size(); ++i) {
        auto n = PassErrorLine(RichEdit1.lines[i]);
        if (!n || *n == 0) continue;
        if (!origins) origins = library::PreprocessedLineOrigins(sourcePath);
        if (!origins || *n > origins->lines.size()) continue;
        const auto& from = origins->lines[*n - 1];
        fileOfLine_[i] = origins->files[from.file];
        memSource.lines[i] = FileNameOf(fileOfLine_[i]) + ": " + std::to_string(from.line);
        memSource.visible = true;
    }
    if (memSource.visible) clientWidth = width = kTracedWidth;
    // The two buttons stay centred under the window, as designed.
    BitBtn1.top = BitBtn2.top = 160;
    BitBtn1.left = clientWidth / 2 - 94;
    BitBtn2.left = clientWidth / 2 + 6;
}

const std::string& TFmScaErr::SourceFileOf(int line) const {
    static const std::string none;
    if (line < 0 || static_cast<std::size_t>(line) >= fileOfLine_.size()) return none;
    return fileOfLine_[static_cast<std::size_t>(line)];
}

void TFmScaErr::RichEdit1DblClick(int line) {
    const std::string& file = SourceFileOf(line);
    if (!file.empty() && editFile) editFile(file);
}

void TFmScaErr::BitBtn1Click() {
    if (BitBtn1.enabled) modalResult = ModalResult::Ok;
}

}  // namespace quorvel
