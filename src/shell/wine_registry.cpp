/*
 * Reads Wine's system.reg text format, with bracketed key lines followed by quoted value lines.
 * WineRegistryParser is fed one line at a time and keeps current_ pointing into keys_ at the last
 * wanted key, so that the value lines after it are filed there. ParseWineRegistry splits a whole
 * text into lines for it. WinePrefixRegistry reads the prefix's file on its first lookup, tries
 * each key's 32-bit-branch form before the key as written, reports string values, and maps Windows
 * drive folders to folders inside the prefix.
 */
#include "shell/wine_registry.hpp"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "shell/file_names.hpp"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Encodes a code point as one to three UTF-8 bytes; the escapes feeding it allow at most four hex
// or three octal digits, so three bytes suffice. Example: 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Gives the digit's value, or -1 for a non-hex character; lowering the case lets 'A' to 'F' count
// too.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the text of a quoted string that starts at text[i] == '"', with
// Wine's escapes; i ends after the closing quote. Nothing when it is not
// closed.
std::optional<std::string> QuotedText(std::string_view text, std::size_t& i) {
    std::string out;
    ++i;
    while (i < text.size()) {
        char c = text[i++];
        if (c == '"') return out;
        // A backslash that is the last character of the text is kept as it is.
        if (c != '\\' || i >= text.size()) {
            out += c;
            continue;
        }
        char e = text[i++];
        switch (e) {
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'e': out += '\x1b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            // Up to four hex digits, e.g. "\x41" gives "A"; the next non-hex character ends the
            // number early.
            case 'x': {
                unsigned code = 0;
                int digits = 0;
                while (digits < 4 && i < text.size() && HexDigit(text[i]) >= 0) {
                    code = code * 16 + static_cast<unsigned>(HexDigit(text[i++]));
                    ++digits;
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                // Up to three octal digits, e.g. "\101" is 1, then 1*8+0 = 8, then 8*8+1 = 65,
                // giving "A".
                if (e >= '0' && e <= '7') {
                    unsigned code = static_cast<unsigned>(e - '0');
                    for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k)
                        code = code * 8 + static_cast<unsigned>(text[i++] - '0');
                    AppendUtf8(out, code);
                } else {
                    out += e;  // \\ and \" and anything else: the character itself
                }
        }
    }
    // The text ended before a closing quote.
    return std::nullopt;
}

// A key line "[Software\\Wine] 1234": the key's text between the brackets.
std::optional<std::string> KeyOfLine(std::string_view line) {
    // Index 1 skips the '['. A backslash takes the next character as it is, so the file's
    // "[Software\\Wine]" gives the key Software\Wine.
    std::string key;
    for (std::size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == ']') return key;
        if (c == '\\' && i + 1 < line.size()) c = line[++i];
        key += c;
    }
    // A line with no ']' is not a key line.
    return std::nullopt;
}

// A value line: "name"=... or @=...
std::optional<std::pair<std::string, WineValue>> ValueOfLine(std::string_view line) {
    std::size_t i = 0;
    std::string name;
    // "@" is the key's default value, kept under the empty name.
    if (line[0] == '@') {
        i = 1;
    } else {
        auto n = QuotedText(line, i);
        if (!n) return std::nullopt;
        name = *n;
    }
    // A name not followed by '=' makes the line no value line.
    if (i >= line.size() || line[i] != '=') return std::nullopt;
    ++i;
    std::string_view rest = line.substr(i);
    WineValue v;
    std::size_t at = 0;
    if (rest.rfind("str(2):", 0) == 0) at = 7;  // a string with %variables% in it is a string too
    // Values that do not start with a quote (dword:, hex: and the like) are still stored, with
    // isString false, so ReadString can answer NotString instead of Missing.
    if (at < rest.size() && rest[at] == '"') {
        auto text = QuotedText(rest, at);
        if (text) {
            v.isString = true;
            v.text = *text;
        }
    }
    return std::make_pair(LowerCase(name), v);
}

}  // namespace

namespace {

// A system.reg line of any length is cut to this: the values read here are
// folders, far shorter.
constexpr std::size_t kMaxRegistryLine = 64 * 1024;
// The trailing backslash means only a whole key part matches, not a longer name that begins with
// these letters.
constexpr std::string_view kWowBranch = "wow6432node\\";

// The key with the 32-bit branch after its first part taken out.
std::string WithoutWowBranch(const std::string& lowerKey) {
    // Example: "software\wow6432node\wine" becomes "software\wine"; a key with the branch anywhere
    // other than second is returned unchanged.
    std::size_t first = lowerKey.find('\\');
    if (first == std::string::npos || lowerKey.compare(first + 1, kWowBranch.size(), kWowBranch) != 0)
        return lowerKey;
    return lowerKey.substr(0, first + 1) + lowerKey.substr(first + 1 + kWowBranch.size());
}

}  // namespace

// Roots are lowered once here, because Wanted compares them against keys already in lower case.
WineRegistryParser::WineRegistryParser(std::vector<std::string> roots) {
    for (auto& r : roots) roots_.push_back(LowerCase(r));
}

// A root matches the whole key or the start of it up to a separator, so the root "software\wine"
// takes "software\wine\x" but not "software\winex".
bool WineRegistryParser::Wanted(const std::string& lowerKey) const {
    if (roots_.empty()) return true;
    std::string key = WithoutWowBranch(lowerKey);
    for (const auto& root : roots_) {
        if (key.compare(0, root.size(), root) != 0) continue;
        if (key.size() == root.size() || key[root.size()] == '\\') return true;
    }
    return false;
}

void WineRegistryParser::Line(std::string_view line) {
    // Drops the carriage return of files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool wasContinued = continued_;
    // A line continuing the previous one's value is skipped whole; the flag is set from this line
    // before that check so that chains of several continued lines are all skipped.
    continued_ = !line.empty() && line.back() == '\\';
    if (wasContinued || line.empty()) return;
    if (line[0] == '[') {
        auto key = KeyOfLine(line);
        // Any key line ends the previous key, even an unwanted or unreadable one, so its values
        // are never filed under the key before it.
        current_ = nullptr;
        if (key) {
            std::string lower = LowerCase(*key);
            // operator[] enters a wanted key even when it has no values, so KeyExists still finds
            // it; the pointer stays valid because std::map does not move its elements when others
            // are inserted.
            if (Wanted(lower)) current_ = &keys_[lower];
        }
    } else if (current_ && (line[0] == '"' || line[0] == '@')) {
        if (auto value = ValueOfLine(line)) (*current_)[value->first] = value->second;
    }
}

WineKeys ParseWineRegistry(std::string_view text) {
    WineRegistryParser parser;
    std::size_t pos = 0;
    // A final newline makes no empty last call: pos reaches the text's size and the loop ends.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        parser.Line(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return std::move(parser.Keys());
}

WinePrefixRegistry::WinePrefixRegistry(std::string prefixFolder, std::vector<std::string> keyRoots)
    : prefix_(std::move(prefixFolder)), keyRoots_(std::move(keyRoots)) {}

const std::map<std::string, WineValue>* WinePrefixRegistry::FindKey(const std::string& key) {
    // The file is parsed once; later lookups use the kept keys.
    if (!keys_) {
        // Read a line at a time, keeping only the keys asked for: a prefix's
        // system.reg runs to many megabytes.
        std::string path = WithTrailingSeparator(prefix_) + "system.reg";
        WineRegistryParser parser(keyRoots_);
        bool read = ForEachLineOfFile(
            path,
            [&](std::string_view line) {
                parser.Line(line);
                return true;
            },
            kMaxRegistryLine);
        // Only a file that exists but could not be read counts as unreadable; a missing file gives
        // no keys, so lookups report Missing, not Failed.
        unreadable_ = !read && FileExists(path);
        keys_ = read ? std::move(parser.Keys()) : WineKeys{};
    }
    std::string lower = LowerCase(key);
    // The simulators are 32-bit programs: in a 64-bit prefix their keys
    // live in the 32-bit branch.
    std::size_t first = lower.find('\\');
    if (first != std::string::npos) {
        // Example: "Software\Foo" is first looked for as "software\wow6432node\foo".
        std::string wow = lower.substr(0, first) + "\\wow6432node" + lower.substr(first);
        if (auto it = keys_->find(wow); it != keys_->end()) return &it->second;
    }
    if (auto it = keys_->find(lower); it != keys_->end()) return &it->second;
    return nullptr;
}

bool WinePrefixRegistry::KeyExists(const std::string& key) { return FindKey(key) != nullptr; }

RegistryString WinePrefixRegistry::ReadString(const std::string& key, const std::string& name) {
    const auto* values = FindKey(key);
    // Checked after FindKey, because the first FindKey is what reads the file and sets this flag.
    if (unreadable_) return {RegistryStatus::Failed, {}};
    if (!values) return {RegistryStatus::Missing, {}};
    auto it = values->find(LowerCase(name));
    if (it == values->end()) return {RegistryStatus::Missing, {}};
    if (!it->second.isString) return {RegistryStatus::NotString, {}};
    return {RegistryStatus::String, it->second.text};
}

std::optional<std::string> WinePrefixRegistry::LocalFolder(const std::string& registryFolder) {
    // Needs a drive letter and colon first, as in "C:\Games".
    if (registryFolder.size() < 2 || registryFolder[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(registryFolder[0])))
        return std::nullopt;
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(registryFolder[0])));
    std::error_code ec;
    fs::path prefix(prefix_);
    // The prefix's dosdevices entry for the letter is resolved to its real folder; if resolving
    // fails, the entry's own path is used.
    fs::path drive = prefix / "dosdevices" / (std::string(1, letter) + ":");
    std::string folder;
    if (fs::is_directory(drive, ec)) {
        fs::path real = fs::canonical(drive, ec);
        folder = ec ? drive.string() : real.string();
    } else if (letter == 'c' && fs::is_directory(prefix / "drive_c", ec)) {
        folder = (prefix / "drive_c").string();
    } else {
        return std::nullopt;
    }
    // Windows does not mind the case of a name; Linux does.
    std::size_t start = 2;
    // Splits on either separator. "<=" lets the part after the last separator be read, and empty
    // parts from doubled or final separators are skipped. Example: "C:\Games\Sim" takes "Games",
    // then "Sim".
    while (start <= registryFolder.size()) {
        std::size_t end = registryFolder.find_first_of("\\/", start);
        if (end == std::string::npos) end = registryFolder.size();
        std::string part = registryFolder.substr(start, end - start);
        // Each part is looked up with SubfolderIgnoringCase against the folder built so far.
        if (!part.empty()) folder = WithTrailingSeparator(folder) + SubfolderIgnoringCase(folder, part);
        start = end + 1;
    }
    return WithTrailingSeparator(folder);
}

std::vector<std::pair<std::string, std::string>> WinePrefixRegistry::LaunchEnvironment() {
    // The simulator is started with WINEPREFIX set to this prefix.
    return {{"WINEPREFIX", prefix_}};
}

}  // namespace quorvel
