/*
 * Gives the two non-window UiPort implementations and the console line for a message about a file.
 * StandardErrorUi prints each message and CollectingUi stores it. Both answer with the first
 * button of the set.
 */
#include "common/ui_port.hpp"

#include <cstdio>

namespace quorvel {

MessageAnswer FirstAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

MessageAnswer StandardErrorUi::ShowMessageBox(const MessageRequest& box) {
    const char* lead = box.kind == MessageKind::Error     ? "error: "
                       : box.kind == MessageKind::Warning ? "warning: "
                                                          : "";
    std::fprintf(stderr, "%s%s\n", lead, FileMessageLine(box.text, box.path, box.reason).c_str());
    return FirstAnswer(box.buttons);
}

std::string FileMessageLine(const std::string& text, const std::string& path, const std::string& reason) {
    // The path leads only when it is not empty and the text does not contain it already: "cannot
    // open", "a.txt" and "Access is denied" give "a.txt: cannot open (Access is denied)".
    std::string line = path.empty() || text.find(path) != std::string::npos ? text : path + ": " + text;
    if (!reason.empty()) line += " (" + reason + ")";
    return line;
}

MessageAnswer CollectingUi::ShowMessageBox(const MessageRequest& box) {
    messages.push_back(box);
    return FirstAnswer(box.buttons);
}

std::string CollectingUi::FirstProblem(const std::string& fallback) const {
    for (const auto& m : messages)
        if (m.kind == MessageKind::Error || m.kind == MessageKind::Warning) return m.text;
    // With no error or warning stored, the first message of any kind is returned, and the fallback
    // only when nothing was stored.
    return messages.empty() ? fallback : messages.front().text;
}

}  // namespace quorvel
