#include "common/ui_port.hpp"

#include <cstdio>

namespace quorvel {

namespace {
MessageAnswer DefaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}
}  // namespace

MessageAnswer ScriptedUi::ShowMessage(MessageKind kind, const std::string& text,
                                      MessageButtons buttons) {
    messages.push_back({kind, text, buttons, {}, {}});
    if (answers.empty()) return DefaultAnswer(buttons);
    MessageAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

MessageAnswer ScriptedUi::ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                          const std::string& reason, MessageButtons buttons) {
    MessageAnswer a = ShowMessage(kind, text, buttons);
    messages.back().path = path;
    messages.back().reason = reason;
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

std::optional<std::string> ScriptedUi::AskFolder(const FileDialogRequest& r) {
    dialogs.push_back(r);
    if (folderAnswers.empty()) return std::nullopt;
    auto a = folderAnswers.front();
    folderAnswers.erase(folderAnswers.begin());
    return a;
}

int ScriptedUi::AskChoice(const std::string&, const std::string& text, const std::vector<std::string>&) {
    choiceTexts.push_back(text);
    if (choiceAnswers.empty()) return 0;
    int a = choiceAnswers.front();
    choiceAnswers.erase(choiceAnswers.begin());
    return a;
}

MessageAnswer StandardErrorUi::ShowMessage(MessageKind kind, const std::string& text, MessageButtons buttons) {
    const char* lead = kind == MessageKind::Error ? "error: " : kind == MessageKind::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", lead, text.c_str());
    return DefaultAnswer(buttons);
}

MessageAnswer StandardErrorUi::ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                               const std::string& reason, MessageButtons buttons) {
    return ShowMessage(kind, FileMessageLine(text, path, reason), buttons);
}

std::string FileMessageLine(const std::string& text, const std::string& path, const std::string& reason) {
    // A text that names the file already is not led by it again.
    std::string line = path.empty() || text.find(path) != std::string::npos ? text : path + ": " + text;
    if (!reason.empty()) line += " (" + reason + ")";
    return line;
}

int StandardErrorUi::AskChoice(const std::string&, const std::string& text, const std::vector<std::string>&) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 0;
}

std::vector<std::string> ScriptedUi::Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
}

}  // namespace quorvel
