#include "cli/cli_support.hpp"

#include <algorithm>
#include <cstdio>

#include "common/text_format.hpp"
#include "input/open_model.hpp"

namespace quorvel::cli {

bool WantsHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

int RunWithHelp(const std::vector<std::string>& args, const char* help,
                int (*command)(std::vector<std::string>& args)) {
    if (WantsHelp(args)) {
        std::fputs(help, stdout);
        return 0;
    }
    std::vector<std::string> own = args;
    return command(own);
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

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) out += Format("\\u%4.4x", {static_cast<int>(c)});
                else out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

MessageAnswer ConsoleUi::ShowMessageBox(const MessageRequest& box) {
    const std::string text = FileMessageLine(box.text, box.path, box.reason);
    switch (box.kind) {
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
    return FirstAnswer(box.buttons);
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
    ModelRead read = OpenModelFile(session, path, ui);
    ShowOpenResult(ui, read.result, checker);
    ui.quiet = quiet;
    if (!read.result) {
        if (checkerWanted) PrintFileError(kRunCheckAdvice, path);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace quorvel::cli
