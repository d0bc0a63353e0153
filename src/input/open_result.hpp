// How opening a model ended, for the caller to present: the program shows
// it in message boxes and may run the checker, the command line prints it.
#pragma once

#include <string>

namespace quorvel {

struct OpenResult {
    enum class Status {
        Opened,
        FileError,      // the file cannot be opened or read, or is too large: text, path, reason
        NotRecognised,  // no layout matches, or its block lies outside the file: path
        BadBlockEnd,    // the block does not end properly: the checker may repair it (path)
        Error,          // the code scan or the texture lists stopped the open: text
        EarlyEnd,       // an end word before the block's last word: text; the checker may repair it
        Reported,       // stopped by a step that has told the user already
    };
    Status status = Status::Opened;
    std::string text;
    std::string path;
    std::string reason;

    explicit operator bool() const { return status == Status::Opened; }
    // The checker on the model is what the user is offered.
    bool OffersChecker() const { return status == Status::BadBlockEnd || status == Status::EarlyEnd; }

    static OpenResult Stopped(Status status, std::string text, std::string path = {}, std::string reason = {}) {
        return OpenResult{status, std::move(text), std::move(path), std::move(reason)};
    }
};

}  // namespace quorvel
