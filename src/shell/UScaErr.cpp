#include "shell/UScaErr.hpp"

#include <thread>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "shell/assemblers.hpp"
#include "shell/text_lines.hpp"

namespace quorvel {

TFmScaErr::TFmScaErr() {
    caption = "Compiler Error Log";
    clientWidth = width = 344;
    clientHeight = height = 199;
    RichEdit1.readOnly = true;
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
}

void TFmScaErr::BitBtn1Click() {
    if (BitBtn1.enabled) modalResult = ModalResult::Ok;
}

}  // namespace quorvel
