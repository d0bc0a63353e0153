// The one way the logic talks to the user: message boxes, questions and file
// dialogs. The Qt program, the command-line tool and the tests each give
// their own implementation, so no logic needs a toolkit.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

enum class MessageKind { Error, Warning, Information, Confirmation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel, Abort };

struct FileDialogRequest {
    std::string title;
    std::string filter;       // e.g. "Model files (*.mdl)|*.mdl"
    std::string initialDir;
    std::string initialName;
    std::string defaultExt;
};

class UiPort {
public:
    virtual ~UiPort() = default;
    virtual MessageAnswer ShowMessage(MessageKind kind, const std::string& text,
                                      MessageButtons buttons) = 0;
    // Empty result: the user cancelled the dialog.
    virtual std::optional<std::string> AskOpenFile(const FileDialogRequest&) { return std::nullopt; }
    virtual std::optional<std::string> AskSaveFile(const FileDialogRequest&) { return std::nullopt; }
};

// Shows nothing, answers every question with the first answer of its button
// set (OK or Yes) and keeps what it was shown.
struct RecordedMessage {
    MessageKind kind;
    std::string text;
    MessageButtons buttons;
};

// A UI that answers from a queue and keeps every message it is shown; used
// by the tests and by batch front ends.
class ScriptedUi : public UiPort {
public:
    std::vector<RecordedMessage> messages;
    std::vector<MessageAnswer> answers;        // taken front to back
    std::vector<std::optional<std::string>> openAnswers;
    std::vector<std::optional<std::string>> saveAnswers;
    std::vector<FileDialogRequest> dialogs;

    MessageAnswer ShowMessage(MessageKind kind, const std::string& text,
                              MessageButtons buttons) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override;

    // Texts of all messages shown, in order.
    std::vector<std::string> Texts() const;
};

}  // namespace quorvel
