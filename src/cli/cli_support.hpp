// Small helpers shared by the subcommands: option parsing, help texts and a
// UI port that prints messages to standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ui_port.hpp"
#include "input/model_session.hpp"
#include "shell/result_messages.hpp"

namespace quorvel::cli {

// Options stand before a "--" argument, if there is one; everything after
// it is an operand, a name that begins with "-" too. The functions below
// look at the options only.

// True when the arguments ask for help ("--help" or "-h").
bool WantsHelp(const std::vector<std::string>& args);

// What every command does first: when the arguments ask for help, `help`
// goes to standard output and the command ends well; otherwise `command`
// runs on a copy of the arguments, to take its options from.
int RunWithHelp(const std::vector<std::string>& args, const char* help,
                int (*command)(std::vector<std::string>& args));

// Removes a flag from args; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);
// Removes "--name VALUE" (or "--name=VALUE") from args and gives VALUE.
// Sets missingValue when the option is present without a value.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      bool* missingValue = nullptr);
// First argument that starts with "-" (an option nobody took), if any.
std::optional<std::string> UnknownOption(const std::vector<std::string>& args);
// Removes the "--" that ends the options, once they have been taken: what
// is left are the operands.
void DropEndOfOptions(std::vector<std::string>& args);

void PrintError(const std::string& text);
// "quorvel-cli: PATH: TEXT (REASON)", the reason left out when empty.
void PrintFileError(const std::string& text, const std::string& path, const std::string& reason = {});

// Once a command has taken its options: an option nobody took, a wrong
// number of operands or a bad combination (`misuse`) is a usage error. Gives
// the exit status to return then, or nothing when the usage is right. The
// "--" that ends the options is removed from `operands`.
std::optional<int> UsageError(std::vector<std::string>& operands, std::size_t count, const char* help,
                              bool misuse = false);

// A text as a JSON string, quotes included. JSON is UTF-8: on Windows the
// text is read through the ANSI code page; elsewhere a byte that is not part
// of a well-formed UTF-8 sequence (an old file name) is read as
// Windows-1252, the simulators' code page, and escaped.
std::string JsonString(const std::string& s);

// Prints every message to standard error: "quorvel-cli: TEXT" for errors,
// "quorvel-cli: warning: TEXT" for warnings, plain TEXT for information; and
// answers questions from preset answers (default: the first answer of the
// button set). File dialogs are cancelled: the command line names its files.
class ConsoleUi : public UiPort {
public:
    std::vector<MessageAnswer> answers;
    bool quiet = false;  // information messages are not printed
    MessageAnswer ShowMessageBox(const MessageRequest& box) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> AskFolder(const FileDialogRequest&) override { return std::nullopt; }
};

// What the command line says where the program would run the checker.
inline constexpr const char* kRunCheckAdvice = "Invalid BGL EOF Byte. Run 'quorvel-cli check' on the model";

// Opens a model as the program's Open does (identification, then the code
// scan), for every command that reads or writes a model, so that all give
// the same verdict. A block that does not end properly is not handed to
// the checker: the advice to run `check` is printed instead. Gives the
// bytes the scan saw; nothing when the model does not open (reported).
std::optional<std::vector<std::uint8_t>> OpenModelForCommand(ModelSession& session, const std::string& path,
                                                             ConsoleUi& ui);

}  // namespace quorvel::cli
