// UScaErr: the error-log window, TFmScaErr. Shows the log an assembly left
// and lets the user accept the result (OK, only with the log's mark of a
// clean assembly) or reject it (Abort).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shell/controls.hpp"

namespace quorvel {

class TFmScaErr : public TFormBase {
public:
    // As designed; wider while the listing's lines stand beside the log.
    static constexpr int kLogOnlyWidth = 344;
    static constexpr int kTracedWidth = 504;

    TFmScaErr();

    TMemo RichEdit1;  // the log, line by line
    // Beside each line of the log that names a line of the preprocessed
    // file: the listing's own file and line it came from ("plane.scx: 27").
    TMemo memSource;
    TButton BitBtn1;  // "OK"
    TButton BitBtn2;  // "Abort"

    // Set by the main window before each showing.
    int designatedAssembler = 0;
    std::string sourceFolder;  // ends in the separator
    std::string sourcePath;    // the listing assembled; empty: no lines are traced
    // Opens the user's editor on a file.
    std::function<void(const std::string& path)> editFile;
    // How long the window waits for the assembler to let go of its log.
    std::chrono::milliseconds waitLimit{5000};

    // Placed each time it opens, relative to the main window.
    void PlaceOver(int mainTop, int mainLeft);
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click() { modalResult = ModalResult::Abort; }
    // A double click on a line of the log (from 0): the editor on the file
    // its error came from.
    void RichEdit1DblClick(int line);
    // The file a line of the log traces to; empty when none.
    const std::string& SourceFileOf(int line) const;
    void CloseOtherwise() { modalResult = ModalResult::Abort; }

    const std::string& LogPath() const { return logPath_; }

private:
    void TraceErrorLines();

    std::string logPath_;
    std::vector<std::string> fileOfLine_;  // per line of the log
};

}  // namespace quorvel
