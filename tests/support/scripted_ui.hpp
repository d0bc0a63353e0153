// A UI that answers from queues and keeps every message and dialog it is
// shown: the tests' stand-in for the user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ui_port.hpp"

namespace quorvel {

struct RecordedMessage {
    MessageKind kind;
    std::string text;
    MessageButtons buttons;
    std::string caption;
    std::string path;    // a message about a file: the file
    std::string reason;  // and the system's reason
};

// The answers and the record. Answers are taken front to back; an empty
// queue answers OK or Yes, and cancels a file or folder dialog.
struct ScriptedAnswers {
    std::vector<RecordedMessage> messages;
    std::vector<MessageAnswer> answers;
    std::vector<std::optional<std::string>> openAnswers;
    std::vector<std::optional<std::string>> saveAnswers;
    std::vector<std::optional<std::string>> folderAnswers;
    std::vector<FileDialogRequest> dialogs;
    // Every message, dialog and window in the order shown: "message: TEXT",
    // "open: TITLE", "save: TITLE", "folder: TITLE", "window: CAPTION".
    std::vector<std::string> events;

    // A dialog asked again and again with nothing left to answer is a test
    // that would never end: after this many unanswered dialogs in a row the
    // next one throws.
    int unansweredLimit = 50;

    MessageAnswer Message(const MessageRequest& box);
    std::optional<std::string> Take(std::vector<std::optional<std::string>>& queue, const FileDialogRequest& r,
                                    const char* what);
    // Texts of all messages shown, in order.
    std::vector<std::string> Texts() const;

private:
    int unansweredInARow_ = 0;
};

// The answers behind a UI port (UiPort, or the shell's ShellUi).
template <typename Port>
class Scripted : public Port, public ScriptedAnswers {
public:
    MessageAnswer ShowMessageBox(const MessageRequest& box) override { return Message(box); }
    std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override {
        return Take(openAnswers, r, "open");
    }
    std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override {
        return Take(saveAnswers, r, "save");
    }
    std::optional<std::string> AskFolder(const FileDialogRequest& r) override {
        return Take(folderAnswers, r, "folder");
    }
};

using ScriptedUi = Scripted<UiPort>;

}  // namespace quorvel
