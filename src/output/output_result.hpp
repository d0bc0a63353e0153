// How an output command ended, for callers that act on it (the CLI's exit
// code and its error line, the main window's status bar and message box).
// The commands show nothing of their own ending: the caller presents it.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

enum class OutputStatus {
    Done,       // the file was written
    Cancelled,  // the user said Cancel; nothing was written
    Refused,    // the request cannot be met (code too big, layout not updatable)
    Failed,     // a file could not be read or written; nothing was written
};

struct OutputOutcome {
    OutputStatus status = OutputStatus::Failed;
    std::string statusText;  // for the status bar when Done
    std::string message;     // what went wrong, when Refused or Failed
    std::string path;        // the file the message is about, if any
    std::string reason;      // the system's words for it, if any
    std::string writtenPath; // the file written, when Done

    // Refused or Failed: there is a message for the user.
    bool Stopped() const { return status == OutputStatus::Refused || status == OutputStatus::Failed; }
};

// A command that stops with a message about a file.
inline OutputOutcome StoppedWith(OutputStatus status, std::string_view text, std::string path = {},
                                 std::string reason = {}) {
    OutputOutcome o;
    o.status = status;
    o.message = std::string(text);
    o.path = std::move(path);
    o.reason = std::move(reason);
    return o;
}

}  // namespace quorvel
