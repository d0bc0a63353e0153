// The registry of a Wine prefix, read from its system.reg: where modders
// on Linux run the simulators. Keys are looked for in the 32-bit branch
// (Software\Wow6432Node\...) first and then as written; folders on the
// prefix's drives are mapped to the Linux paths behind them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ports.hpp"

namespace quorvel {

// One value of system.reg: a string ("..." or str(2):"..."), or something
// else (a number, binary data, a list of strings).
struct WineValue {
    bool isString = false;
    std::string text;
};

// The keys of a system.reg text (relative to HKEY_LOCAL_MACHINE), each with
// its values; names of keys and values in lower case, for lookups without
// regard to case.
using WineKeys = std::map<std::string, std::map<std::string, WineValue>>;
WineKeys ParseWineRegistry(std::string_view text);

// Reads system.reg a line at a time, keeping only the keys at or under the
// roots given (in any case; the 32-bit branch's keys under them too), or
// every key when there are none.
class WineRegistryParser {
public:
    explicit WineRegistryParser(std::vector<std::string> roots = {});
    void Line(std::string_view line);
    WineKeys& Keys() { return keys_; }

private:
    bool Wanted(const std::string& lowerKey) const;

    std::vector<std::string> roots_;  // lower case
    WineKeys keys_;
    std::map<std::string, WineValue>* current_ = nullptr;
    bool continued_ = false;  // the previous line ended in "\": this one goes on with its value
};

class WinePrefixRegistry : public RegistryReader {
public:
    // keyRoots: the keys that will be asked for lie at or under these (none:
    // anywhere); only they are kept of a system.reg of any size.
    explicit WinePrefixRegistry(std::string prefixFolder, std::vector<std::string> keyRoots = {});

    bool KeyExists(const std::string& key) override;
    RegistryString ReadString(const std::string& key, const std::string& name) override;
    std::optional<std::string> LocalFolder(const std::string& registryFolder) override;
    std::vector<std::pair<std::string, std::string>> LaunchEnvironment() override;

private:
    const std::map<std::string, WineValue>* FindKey(const std::string& key);

    std::string prefix_;
    std::vector<std::string> keyRoots_;
    std::optional<WineKeys> keys_;  // read on first use
    bool unreadable_ = false;
};

}  // namespace quorvel
