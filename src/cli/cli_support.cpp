#include "cli/cli_support.hpp"

#include <algorithm>
#include <cstdio>

#include "input/open_model.hpp"

namespace quorvel::cli {

bool WantsHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name, bool* missingValue) {
    if (missingValue) *missingValue = false;
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == name) {
            if (it + 1 == args.end()) {
                if (missingValue) *missingValue = true;
                args.erase(it);
                return std::nullopt;
            }
            std::string v = *(it + 1);
            args.erase(it, it + 2);
            return v;
        }
        if (it->rfind(name + "=", 0) == 0) {
            std::string v = it->substr(name.size() + 1);
            args.erase(it);
            return v;
        }
    }
    return std::nullopt;
}

std::optional<std::string> UnknownOption(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a.size() > 1 && a[0] == '-') return a;
    return std::nullopt;
}

std::optional<int> UsageError(const std::vector<std::string>& operands, std::size_t count, const char* help,
                              bool misuse) {
    if (auto bad = UnknownOption(operands)) {
        PrintError("unknown option '" + *bad + "'");
        return 2;
    }
    if (operands.size() != count || misuse) {
        std::fputs(help, stderr);
        return 2;
    }
    return std::nullopt;
}

void PrintError(const std::string& text) { std::fprintf(stderr, "quorvel-cli: %s\n", text.c_str()); }

void PrintFileError(const std::string& text, const std::string& path, const std::string& reason) {
    PrintError(FileMessageLine(text, path, reason));
}

MessageAnswer ConsoleUi::ShowFileMessage(MessageKind kind, const std::string& text, const std::string& path,
                                         const std::string& reason, MessageButtons buttons) {
    return ShowMessage(kind, FileMessageLine(text, path, reason), buttons);
}

MessageAnswer ConsoleUi::ShowMessage(MessageKind kind, const std::string& text, MessageButtons buttons) {
    switch (kind) {
        case MessageKind::Error: PrintError(text); break;
        case MessageKind::Warning: std::fprintf(stderr, "quorvel-cli: warning: %s\n", text.c_str()); break;
        default:
            if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
            break;
    }
    if (!answers.empty()) {
        MessageAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

int ConsoleUi::AskChoice(const std::string&, const std::string& text, const std::vector<std::string>&) {
    if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
    if (choices.empty()) return 0;
    int a = choices.front();
    choices.erase(choices.begin());
    return a;
}

std::optional<std::vector<std::uint8_t>> OpenModelForCommand(ModelSession& session, const std::string& path,
                                                             ConsoleUi& ui) {
    bool checkerWanted = false;
    CheckerCall checker = [&](const std::string&) {
        checkerWanted = true;
        return false;
    };
    bool quiet = ui.quiet;
    ui.quiet = true;  // the program's "Click OK to Run Travik" has no place here
    auto bytes = OpenModelFile(session, path, ui, checker);
    ui.quiet = quiet;
    if (!bytes && checkerWanted) PrintFileError(kRunCheckAdvice, path);
    return bytes;
}

}  // namespace quorvel::cli
