// UScaErr: the error-log window, TFmScaErr. Shows the log an assembly left
// and lets the user accept the result (OK, only with the log's mark of a
// clean assembly) or reject it (Abort).
#pragma once

#include <chrono>
#include <string>

#include "shell/controls.hpp"

namespace quorvel {

class TFmScaErr : public TFormBase {
public:
    TFmScaErr();

    TMemo RichEdit1;  // the log, line by line
    TButton BitBtn1;  // "OK"
    TButton BitBtn2;  // "Abort"

    // Set by the main window before each showing.
    int designatedAssembler = 0;
    std::string sourceFolder;  // ends in the separator
    // How long the window waits for the assembler to let go of its log.
    std::chrono::milliseconds waitLimit{5000};

    // Placed each time it opens, relative to the main window.
    void PlaceOver(int mainTop, int mainLeft);
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click() { modalResult = ModalResult::Abort; }
    void CloseOtherwise() { modalResult = ModalResult::Abort; }

    const std::string& LogPath() const { return logPath_; }

private:
    std::string logPath_;
};

}  // namespace quorvel
