// The one way the logic talks to the user: message boxes and file dialogs.
// The Qt program, the command-line tool and the tests each give their own
// implementation, so no logic needs a toolkit. Every dialog is pure virtual:
// a front that forgets one does not build, instead of cancelling silently.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

enum class MessageKind { Error, Warning, Information, Confirmation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel, Abort };

// The title of every message box the program shows.
inline constexpr const char* kApplicationTitle = "Quorvel";

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    std::string caption = kApplicationTitle;
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
    // A message about one file. A window shows the text alone, as it
    // stands; a console also names the file before it and gives the
    // system's reason, when there is one, after it (FileMessageLine).
    std::string path;
    std::string reason;
};

// "PATH: TEXT (REASON)", as a console prints a message about a file; a text
// that names the file already is not led by it again.
std::string FileMessageLine(const std::string& text, const std::string& path, const std::string& reason);

struct FileDialogRequest {
    std::string title;
    std::string filter;       // "Text (*.a)|*.a|Other (*.b)|*.b": description, pattern, ...
    int filterIndex = 1;      // the entry selected when the dialog opens, from 1
    std::string initialDir;
    std::string initialName;
    std::string defaultExt;
    bool helpButton = false;  // the dialog offers a Help button
};

// The first answer of a button set: OK, or Yes.
MessageAnswer FirstAnswer(MessageButtons buttons);

class UiPort {
public:
    virtual ~UiPort() = default;

    // A modal message box; gives the button the user pressed.
    virtual MessageAnswer ShowMessageBox(const MessageRequest& box) = 0;
    // Empty result: the user cancelled the dialog.
    virtual std::optional<std::string> AskOpenFile(const FileDialogRequest&) = 0;
    virtual std::optional<std::string> AskSaveFile(const FileDialogRequest&) = 0;
    // A folder picker; the result ends without a separator. Empty: cancelled.
    virtual std::optional<std::string> AskFolder(const FileDialogRequest&) = 0;

    // A box with the program's title.
    MessageAnswer ShowMessage(MessageKind kind, const std::string& text, MessageButtons buttons) {
        return ShowMessageBox(MessageRequest{kind, kApplicationTitle, text, buttons, {}, {}});
    }
    // The same for a message about a file, with the system's reason.
    MessageAnswer ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                  const std::string& reason, MessageButtons buttons = MessageButtons::Ok) {
        return ShowMessageBox(MessageRequest{kind, kApplicationTitle, text, buttons, path, reason});
    }
};

// Prints messages to standard error, answers every question with its first
// answer and cancels every dialog; the library's fallback when no window can
// be shown.
class StandardErrorUi : public UiPort {
public:
    MessageAnswer ShowMessageBox(const MessageRequest& box) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskFolder(const FileDialogRequest&) override { return std::nullopt; }
};

// For callers without a user (the round trip, the fuzz targets): keeps every
// message, answers every question with its first answer and cancels every
// dialog.
class CollectingUi : public UiPort {
public:
    std::vector<MessageRequest> messages;

    MessageAnswer ShowMessageBox(const MessageRequest& box) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskFolder(const FileDialogRequest&) override { return std::nullopt; }

    // The first error or warning, else the first message, else `fallback`.
    std::string FirstProblem(const std::string& fallback) const;
};

}  // namespace quorvel
