// How an output command ended, for callers that act on it (the CLI's exit
// code, the main window's status bar).
#pragma once

#include <string>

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
    std::string message;     // the message shown, when not Done
    std::string writtenPath; // the file written, when Done
};

}  // namespace quorvel
