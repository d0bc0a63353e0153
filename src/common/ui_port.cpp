#include "common/ui_port.hpp"

namespace quorvel {

namespace {
MessageAnswer DefaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}
}  // namespace

MessageAnswer ScriptedUi::ShowMessage(MessageKind kind, const std::string& text,
                                      MessageButtons buttons) {
    messages.push_back({kind, text, buttons});
    if (answers.empty()) return DefaultAnswer(buttons);
    MessageAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

std::optional<std::string> ScriptedUi::AskOpenFile(const FileDialogRequest& r) {
    dialogs.push_back(r);
    if (openAnswers.empty()) return std::nullopt;
    auto a = openAnswers.front();
    openAnswers.erase(openAnswers.begin());
    return a;
}

std::optional<std::string> ScriptedUi::AskSaveFile(const FileDialogRequest& r) {
    dialogs.push_back(r);
    if (saveAnswers.empty()) return std::nullopt;
    auto a = saveAnswers.front();
    saveAnswers.erase(saveAnswers.begin());
    return a;
}

std::vector<std::string> ScriptedUi::Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
}

}  // namespace quorvel
