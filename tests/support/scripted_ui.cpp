/*
 * Answers messages and file dialogs from the front of the test's queues, recording each request
 * and adding a line to the shared events list.
 */
#include "scripted_ui.hpp"

#include <stdexcept>

namespace quorvel {

MessageAnswer ScriptedAnswers::Message(const MessageRequest& box) {
    messages.push_back({box.kind, box.text, box.buttons, box.caption, box.path, box.reason});
    events.push_back("message: " + box.text);
    // With the queue empty, the answer comes from FirstAnswer for the box's buttons.
    if (answers.empty()) return FirstAnswer(box.buttons);
    MessageAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

std::optional<std::string> ScriptedAnswers::Take(std::vector<std::optional<std::string>>& queue,
                                                 const FileDialogRequest& r, const char* what) {
    dialogs.push_back(r);
    events.push_back(std::string(what) + ": " + r.title);
    if (queue.empty()) {
        // The counter is raised before the comparison: with a limit of 50, the 51st unanswered
        // dialog in a row throws. An answered dialog resets it, and messages leave it untouched.
        if (++unansweredInARow_ > unansweredLimit)
            throw std::runtime_error("the test gave no answer for the dialog \"" + r.title + "\"");
        return std::nullopt;
    }
    unansweredInARow_ = 0;
    auto a = queue.front();
    queue.erase(queue.begin());
    return a;
}

std::vector<std::string> ScriptedAnswers::Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
}

}  // namespace quorvel
