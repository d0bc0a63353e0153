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
    // A message about one file. A window shows the text alone, as it
    // stands; a console also names the file before it and gives the
    // system's reason, when there is one, after it.
    virtual MessageAnswer ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                          const std::string& reason, MessageButtons buttons = MessageButtons::Ok) {
        (void)path;
        (void)reason;
        return ShowMessage(kind, text, buttons);
    }
    // Empty result: the user cancelled the dialog.
    virtual std::optional<std::string> AskOpenFile(const FileDialogRequest&) { return std::nullopt; }
    virtual std::optional<std::string> AskSaveFile(const FileDialogRequest&) { return std::nullopt; }
    // A folder picker; the result ends without a separator. Empty: cancelled.
    virtual std::optional<std::string> AskFolder(const FileDialogRequest&) { return std::nullopt; }
    // A question with buttons of its own (such as "File Exists"): the index
    // of the button chosen, or -1 when the dialog was closed otherwise.
    virtual int AskChoice(const std::string& caption, const std::string& text,
                          const std::vector<std::string>& buttons) = 0;
};

// Prints messages to standard error and answers every question with its
// first answer; the library's fallback when no window can be shown.
class StandardErrorUi : public UiPort {
public:
    MessageAnswer ShowMessage(MessageKind kind, const std::string& text, MessageButtons buttons) override;
    MessageAnswer ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                  const std::string& reason, MessageButtons buttons) override;
    int AskChoice(const std::string& caption, const std::string& text,
                  const std::vector<std::string>& buttons) override;
};

struct RecordedMessage {
    MessageKind kind;
    std::string text;
    MessageButtons buttons;
    std::string path;    // a message about a file: the file
    std::string reason;  // and the system's reason
};

// "PATH: TEXT (REASON)": a message about a file as a console prints it.
std::string FileMessageLine(const std::string& text, const std::string& path, const std::string& reason);

// A UI that answers from queues (OK or Yes, and choice 0, when a queue is
// empty) and keeps every message it is shown; used by the tests.
class ScriptedUi : public UiPort {
public:
    std::vector<RecordedMessage> messages;
    std::vector<MessageAnswer> answers;        // taken front to back
    std::vector<std::optional<std::string>> openAnswers;
    std::vector<std::optional<std::string>> saveAnswers;
    std::vector<std::optional<std::string>> folderAnswers;
    std::vector<int> choiceAnswers;            // default: 0
    std::vector<FileDialogRequest> dialogs;
    std::vector<std::string> choiceTexts;

    MessageAnswer ShowMessage(MessageKind kind, const std::string& text,
                              MessageButtons buttons) override;
    MessageAnswer ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                  const std::string& reason, MessageButtons buttons) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override;
    std::optional<std::string> AskFolder(const FileDialogRequest& r) override;
    int AskChoice(const std::string& caption, const std::string& text,
                  const std::vector<std::string>& buttons) override;

    // Texts of all messages shown, in order.
    std::vector<std::string> Texts() const;
};

}  // namespace quorvel
