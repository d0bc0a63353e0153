/*
 * Parses the subcommands' arguments, prints their errors to standard error, turns text into JSON
 * strings and opens models through a console UI port. Options are looked for only before the first
 * "--". Each taker erases what it consumes from the argument vector, so a command takes its flags
 * and options first and then calls UsageError. UsageError rejects anything left that starts with
 * "-", drops the "--" and checks the operand count. JsonString copies well-formed UTF-8 and
 * escapes other bytes as Windows-1252 characters. OpenModelForCommand silences information
 * messages while the model opens and turns a checker request into printed advice.
 */
#include "cli/cli_support.hpp"

#include <algorithm>
#include <cstdio>

#include "common/platform.hpp"
#include "common/text_format.hpp"
#include "input/open_model.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kEndOfOptions = "--";

// The length of the well-formed UTF-8 sequence at s[i] (overlong forms,
// surrogates and code points past U+10FFFF are not), or 0.
std::size_t Utf8SequenceAt(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Requires i < s.size(). Four lead bytes narrow the second byte's range: E0 needs A0..BF (no
    // overlong three-byte forms), ED needs 80..9F (no surrogates), F0 needs 90..BF and F4 needs
    // 80..8F. For example E0 A0 80 gives 3, while E0 80 80 gives 0.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // C0, C1, F5 to FF and the bytes 80 to BF are never lead bytes.
        return 0;
    }
    // This bound is checked before any following byte is read, so a sequence cut off at the end of
    // the string gives 0 instead of reading past it.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves
// undefined stay as their own code points. Above them it is Latin-1.
constexpr unsigned kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes from 0xA0 up keep their own value as the code point; for example 0xE9 gives 0xE9.
unsigned Windows1252CodePoint(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : c; }

// Where the options end: at the "--", or at the end.
std::vector<std::string>::const_iterator OptionsEnd(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), kEndOfOptions);
}

std::vector<std::string>::iterator OptionsEnd(std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), kEndOfOptions);
}

}  // namespace

bool WantsHelp(const std::vector<std::string>& args) {
    // A "-h" after "--" is an operand and does not ask for help.
    return std::any_of(args.begin(), OptionsEnd(args), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

int RunWithHelp(const std::vector<std::string>& args, const char* help,
                int (*command)(std::vector<std::string>& args)) {
    if (WantsHelp(args)) {
        std::fputs(help, stdout);
        return 0;
    }
    // The command erases the options it takes, so it works on its own copy and the caller's vector
    // stays as it was.
    std::vector<std::string> own = args;
    return command(own);
}

bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    auto end = OptionsEnd(args);
    auto it = std::find(args.begin(), end, flag);
    if (it == end) return false;
    args.erase(it);
    return true;
}

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name, bool* missingValue) {
    if (missingValue) *missingValue = false;
    // The end is found afresh on every pass, and the loop returns right after each erase, so it
    // never steps an invalidated iterator.
    for (auto it = args.begin(); it != OptionsEnd(args); ++it) {
        if (*it == name) {
            // When the name is last or followed by "--", only the name is erased and missingValue
            // is set. Any other next argument is the value, even one that starts with "-".
            if (it + 1 == args.end() || *(it + 1) == kEndOfOptions) {
                if (missingValue) *missingValue = true;
                args.erase(it);
                return std::nullopt;
            }
            std::string v = *(it + 1);
            // For example {"--tail", "N1", "f"} gives "N1" and leaves {"f"}.
            args.erase(it, it + 2);
            return v;
        }
        // In the "name=" form, "--tail=N1" gives "N1" and "--tail=" gives an empty value, which
        // does not count as missing.
        if (it->rfind(name + "=", 0) == 0) {
            std::string v = it->substr(name.size() + 1);
            args.erase(it);
            return v;
        }
    }
    return std::nullopt;
}

std::optional<std::string> UnknownOption(const std::vector<std::string>& args) {
    for (auto it = args.begin(); it != OptionsEnd(args); ++it)
        if (it->size() > 1 && (*it)[0] == '-') return *it;
    return std::nullopt;
}

void DropEndOfOptions(std::vector<std::string>& args) {
    auto it = OptionsEnd(args);
    if (it != args.end()) args.erase(it);
}

std::optional<int> UsageError(std::vector<std::string>& operands, std::size_t count, const char* help,
                              bool misuse) {
    // Unknown options are looked for before the "--" is dropped, because afterwards operands that
    // begin with "-" would look like options.
    if (auto bad = UnknownOption(operands)) {
        PrintError("unknown option '" + *bad + "'");
        return 2;
    }
    DropEndOfOptions(operands);
    // A misuse prints the help just like a wrong operand count, and both give 2.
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

std::string JsonString(const std::string& text) {
    const std::string s = Utf8FromSystemText(text);
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            if (std::size_t length = Utf8SequenceAt(s, i)) {
                out.append(s, i, length);
                i += length;
            } else {
                out += Format("\\u%4.4x", {static_cast<int>(Windows1252CodePoint(c))});
                ++i;
            }
            continue;
        }
        ++i;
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
    // Errors and warnings print even when quiet; only the other kinds are silenced.
    switch (box.kind) {
        case MessageKind::Error: PrintError(text); break;
        case MessageKind::Warning: std::fprintf(stderr, "quorvel-cli: warning: %s\n", text.c_str()); break;
        default:
            if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
            break;
    }
    // Preset answers are used in order, one per message box of any kind. Once they run out, the
    // first answer of the box's buttons is used.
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
    // The checker is not run from here: the call only records that the open asked for it and gives
    // false.
    CheckerCall checker = [&](const std::string&) {
        checkerWanted = true;
        return false;
    };
    bool quiet = ui.quiet;
    ui.quiet = true;  // the program's "Click OK to Run Travik" has no place here
    ModelRead read = OpenModelFile(session, path, ui);
    ShowOpenResult(ui, read.result, checker);
    // quiet is restored after the open's messages have been shown, so the caller's setting holds
    // for later boxes.
    ui.quiet = quiet;
    if (!read.result) {
        // A failed open that asked for the checker prints the advice to run `check`, with the
        // model's path.
        if (checkerWanted) PrintFileError(kRunCheckAdvice, path);
        return std::nullopt;
    }
    // The bytes are moved out of the read result.
    return std::move(read.bytes);
}

}  // namespace quorvel::cli
