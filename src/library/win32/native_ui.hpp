// Tolvane's message boxes as the system's own, inside a windowed caller:
// modal over the window the caller has active on this thread.
#pragma once

#include "common/ui_port.hpp"

namespace quorvel::win32 {

class NativeMessageUi : public UiPort {
public:
    MessageAnswer ShowMessageBox(const MessageRequest& box) override;
    // Tolvane asks for no file or folder: a question nobody shows is cancelled.
    std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskFolder(const FileDialogRequest&) override { return std::nullopt; }
};

}  // namespace quorvel::win32
