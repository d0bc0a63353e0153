/*
 * Implements the `config` subcommand: optionally saves the two folders to the settings file and
 * the editor path to the settings store. It then reads back and prints the settings file's place
 * and content and the stored editor, as text or as one JSON object. Writes come before reads, so
 * the printout shows what was just saved. Where the settings file is placed depends on whether the
 * program's folder can be written. The editor is kept in a separate store made for the
 * configuration folder.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "shell/settings.hpp"
#include "shell/system_ports.hpp"
#include "shell/uConfig.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli config [--editor PATH] [--assembler-dir DIR] [--source-dir DIR] [--json]\n"
    "\n"
    "Prints the settings Quorvel starts with: its settings file (Quorvel.ini\n"
    "beside the program, or in the user's configuration folder when the\n"
    "program's folder cannot be written), the assembler and source folders\n"
    "it holds, the editor program and the store that holds the editor.\n"
    "\n"
    "With options the settings are written first, as the program's\n"
    "configuration window and editor choice write them:\n"
    "  --assembler-dir DIR   the folder of Scasm.exe / ScFree.exe\n"
    "  --source-dir DIR      the folder the source dialogs start in\n"
    "                        (the two folders are saved together, never one alone)\n"
    "  --editor PATH         the editor program (an existing file)\n"
    "  --json                one JSON object (settingsFile, assemblerDir,\n"
    "                        sourceDir, editorPath) instead of text\n"
    "\n"
    "exit status: 0 done, 2 error (bad usage, a file or store that cannot be\n"
    "written or read)\n";

int ConfigCommand(Args& args) {
    bool missing = false;
    std::optional<std::string> editor, assemblerDir, sourceDir;
    // The three value options share one table and one `missing` flag. TakeOption clears the flag
    // on each call, so it reflects only the option just taken.
    struct Option {
        const char* name;
        std::optional<std::string>* value;
    } options[] = {{"--editor", &editor}, {"--assembler-dir", &assemblerDir}, {"--source-dir", &sourceDir}};
    for (auto& o : options) {
        *o.value = TakeOption(args, o.name, &missing);
        if (missing) {
            PrintError(std::string("option '") + o.name + "' needs a value");
            return kExitError;
        }
    }
    bool json = TakeFlag(args, "--json");
    // Only flags and options are accepted here, no operands.
    if (auto status = UsageError(args, 0, kHelp)) return *status;

    const std::string programDir = ProgramFolder();
    const std::string configFolder = QuorvelConfigFolder();
    const bool writable = FolderIsWritable(programDir);
    auto store = MakeSystemSettingsStore(configFolder);

    if (assemblerDir || sourceDir) {
        // As the window: both entries are required.
        if (!assemblerDir || !sourceDir || assemblerDir->empty() || sourceDir->empty()) {
            PrintError(kBothFoldersRequired);
            return kExitError;
        }
        std::string error;
        // The save path comes from the same placement that the read uses below.
        SettingsFilePlace place = PlaceSettingsFile(programDir, configFolder, writable);
        if (!SaveSettingsFile(place.savePath, *assemblerDir, *sourceDir, error)) {
            PrintError(error);
            return kExitError;
        }
    }
    if (editor) {
        std::error_code ec;
        // The path is made absolute before it is checked and stored, so a relative name such as
        // editor.exe is saved with the current folder in front.
        std::string path = std::filesystem::absolute(*editor, ec).string();
        if (ec || !FileExists(path)) {
            PrintError("no such editor program: " + *editor);
            return kExitError;
        }
        // The same editor again writes nothing.
        StoreValue current = store->ReadString(kEditorKey, kEditorValueName);
        // A Found value equal to the new path skips the write. A Missing or Failed read leads to
        // creating the key and writing the value.
        if (current.status != StoreStatus::Found || current.text != path) {
            if (!store->CreateKey(kEditorKey) || !store->WriteString(kEditorKey, kEditorValueName, path)) {
                PrintError("Error Saving Editor Command");
                return kExitError;
            }
        }
    }

    // The file is placed again after the writes, and its read path is the file that is shown.
    SettingsFilePlace place = PlaceSettingsFile(programDir, configFolder, writable);
    SettingsFileContent content = ReadSettingsFile(place.readPath);
    // A Missing or Invalid file is no error and is printed with a note; only Failed ends the
    // command.
    if (content.status == SettingsFileContent::Status::Failed) {
        PrintError(content.error);
        return kExitError;
    }
    StoreValue editorValue = store->ReadString(kEditorKey, kEditorValueName);
    // A missing editor value is shown, not refused; only a failed read is an error.
    if (editorValue.status == StoreStatus::Failed) {
        PrintError("cannot read " + store->Where(kEditorKey, kEditorValueName));
        return kExitError;
    }
    if (json) {
        // Every value goes through JsonString, so quotes, backslashes and non-UTF-8 bytes in paths
        // are escaped.
        std::printf("{\"settingsFile\": %s, \"assemblerDir\": %s, \"sourceDir\": %s, \"editorPath\": %s}\n",
                    JsonString(place.readPath).c_str(), JsonString(content.assemblerDir).c_str(),
                    JsonString(content.sourceDir).c_str(), JsonString(editorValue.text).c_str());
        return kExitOk;
    }
    const char* note = "";
    if (content.status == SettingsFileContent::Status::Missing)
        note = " (missing: the program asks for the folders at its next start)";
    else if (content.status == SettingsFileContent::Status::Invalid)
        note = " (invalid: its first line is not [Assembler]; the program asks for the folders)";
    std::printf("settings file: %s%s\n", place.readPath.c_str(), note);
    std::printf("assemblerDir:  %s\n", content.assemblerDir.c_str());
    std::printf("sourceDir:     %s\n", content.sourceDir.c_str());
    std::printf("editorPath:    %s%s\n", editorValue.text.c_str(),
                editorValue.status == StoreStatus::Missing ? "(none: the program asks for one at its next start)"
                                                           : "");
    std::printf("editor store:  %s\n", store->Where(kEditorKey, kEditorValueName).c_str());
    return kExitOk;
}

}  // namespace

int RunConfig(const Args& args) { return RunWithHelp(args, kHelp, ConfigCommand); }

}  // namespace quorvel::cli
