/*
 * Implements the platform ports the shell runs on. The two Tolvane exports are looked up by name
 * in the library file and called on a path. Where there is no registry, a settings store is kept
 * as a text file of sections and name=value lines. Every store operation reads the whole file into
 * lines, edits them in memory and writes the whole file back, so nothing is cached between calls
 * except the path. The factory functions choose, at compile time, either the Windows registry or
 * the file store together with the Wine prefix's registry.
 */
#include "shell/system_ports.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/file_io.hpp"
#include "library/exports/tolvane_api.h"
#include "shell/file_names.hpp"
#include "shell/simulators.hpp"
#include "shell/wine_registry.hpp"

#ifdef _WIN32
#include "shell/registry_windows.hpp"
#endif

namespace quorvel {

namespace {

// One export of the library file, called on a path.
TolvaneBinding::Call CallExport(const std::string& libraryPath, const char* name, const std::string& path) {
    // The library object exists only for this call, so each export call opens the library by its
    // path again.
    SharedLibrary library(libraryPath);
    using ExportFn = std::int16_t(TOLVANE_CALL*)(const char*);
    auto fn = reinterpret_cast<ExportFn>(library.Symbol(name));
    // A null symbol gives NotLoaded; any nonzero return from the export counts as True.
    if (!fn) return TolvaneBinding::Call::NotLoaded;
    return fn(path.c_str()) != 0 ? TolvaneBinding::Call::True : TolvaneBinding::Call::False;
}

}  // namespace

TolvaneBinding::Call LibraryTolvane::WriteBgl1(const std::string& libraryPath, const std::string& sourcePath) {
    return CallExport(libraryPath, "FnWriteBgl1", sourcePath);
}

bool LibraryTolvane::CheckMdl(const std::string& libraryPath, const std::string& modelPath) {
    return CallExport(libraryPath, "FnCheckMdl", modelPath) == Call::True;
}

namespace {

// The store file as lines; nothing when it exists but cannot be read.
std::optional<std::vector<std::string>> StoreLines(const std::string& path) {
    // A store file that does not exist yet reads as no lines, so the first write creates it; only
    // a failed read of an existing file gives nullopt, which every caller treats as failure.
    if (!FileExists(path)) return std::vector<std::string>{};
    auto text = ReadTextFile(path);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text->size()) {
        std::size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        // CR LF endings lose their CR; a last line without a newline is kept, and a final newline
        // adds no empty line because the loop stops at the end of the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

bool SaveStoreLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, ends in LF, so reading the file back after a write gives
    // the same lines.
    for (const auto& l : lines) text += l + "\n";
    std::string folder = FolderOf(path);
    // If the folder cannot be created, the short-circuit skips the write and the call returns
    // false.
    return (folder.empty() || CreateDirectoryIfMissing(folder)) && WriteFileAtomically(path, text);
}

bool IsSection(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// Index of the key's section line, or lines.size().
std::size_t SectionOf(const std::vector<std::string>& lines, const std::string& key) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (IsSection(lines[i]) && EqualIgnoringCase(lines[i], "[" + key + "]")) return i;
    return lines.size();
}

// Index of the "name=" line in the section that starts at `section`, or
// the index where the section ends.
std::size_t ValueLineOf(const std::vector<std::string>& lines, std::size_t section, const std::string& name,
                        bool& found) {
    found = false;
    std::size_t i = section + 1;
    // The scan stops at the next section line; a value's name is the text before its first '=',
    // compared without regard to case.
    for (; i < lines.size() && !IsSection(lines[i]); ++i) {
        auto eq = lines[i].find('=');
        if (eq != std::string::npos && EqualIgnoringCase(lines[i].substr(0, eq), name)) {
            found = true;
            return i;
        }
    }
    // New values go after the section's last value, before blank lines.
    while (i > section + 1 && lines[i - 1].empty()) --i;
    return i;
}

const char* kStoreHeading = "; Quorvel: what the registry holds for it on Windows";

}  // namespace

bool FileSettingsStore::CreateKey(const std::string& key) {
    auto lines = StoreLines(path_);
    if (!lines) return false;
    // An existing section is left as it is; the heading comment goes only into a file that has no
    // lines yet.
    if (SectionOf(*lines, key) < lines->size()) return true;
    if (lines->empty()) lines->push_back(kStoreHeading);
    lines->push_back("[" + key + "]");
    return SaveStoreLines(path_, *lines);
}

StoreValue FileSettingsStore::ReadString(const std::string& key, const std::string& name) {
    auto lines = StoreLines(path_);
    if (!lines) return {StoreStatus::Failed, {}};
    std::size_t section = SectionOf(*lines, key);
    if (section == lines->size()) return {StoreStatus::Missing, {}};
    bool found = false;
    std::size_t at = ValueLineOf(*lines, section, name, found);
    if (!found) return {StoreStatus::Missing, {}};
    const std::string& line = (*lines)[at];
    // The value is everything after the first '=', so a value may itself contain '='.
    return {StoreStatus::Found, line.substr(line.find('=') + 1)};
}

bool FileSettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    // One value is one line.
    if (value.find_first_of("\r\n") != std::string::npos || name.find('=') != std::string::npos) return false;
    auto lines = StoreLines(path_);
    if (!lines) return false;
    std::size_t section = SectionOf(*lines, key);
    if (section == lines->size()) {
        if (lines->empty()) lines->push_back(kStoreHeading);
        // The new section goes at the end, so ValueLineOf returns lines.size() and the value is
        // appended right after the section line.
        section = lines->size();
        lines->push_back("[" + key + "]");
    }
    bool found = false;
    std::size_t at = ValueLineOf(*lines, section, name, found);
    std::string line = name + "=" + value;
    // An existing value is replaced in place; otherwise the new line is inserted at the index
    // ValueLineOf gave.
    if (found) (*lines)[at] = line;
    else lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), line);
    return SaveStoreLines(path_, *lines);
}

std::string FileSettingsStore::Where(const std::string& key, const std::string& name) {
    // Example: "registry.ini [Settings] Path" when the path is just the file name.
    return path_ + " [" + key + "] " + name;
}

std::unique_ptr<SettingsStore> MakeSystemSettingsStore(const std::string& configFolder) {
#ifdef _WIN32
    (void)configFolder;
    return std::make_unique<WindowsSettingsStore>();
#else
    // configFolder must end in the separator, because the file name is appended to it directly.
    return std::make_unique<FileSettingsStore>(configFolder + kStoreFileName);
#endif
}

std::unique_ptr<RegistryReader> MakeSystemRegistryReader() {
#ifdef _WIN32
    return std::make_unique<WindowsRegistryReader>();
#else
    // The Wine registry reader is given only the simulators' key root.
    return std::make_unique<WinePrefixRegistry>(WinePrefixFolder(), std::vector<std::string>{kSimulatorKeyRoot});
#endif
}

}  // namespace quorvel
