// The registry of a Wine prefix, read from its system.reg: where modders
// on Linux run the simulators. Keys are looked for in the 32-bit branch
// (Software\Wow6432Node\...) first and then as written; folders on the
// prefix's drives are mapped to the Linux paths behind them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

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

class WinePrefixRegistry : public RegistryReader {
public:
    explicit WinePrefixRegistry(std::string prefixFolder);

    bool KeyExists(const std::string& key) override;
    RegistryString ReadString(const std::string& key, const std::string& name) override;
    std::optional<std::string> LocalFolder(const std::string& registryFolder) override;
    std::vector<std::pair<std::string, std::string>> LaunchEnvironment() override;

private:
    const std::map<std::string, WineValue>* FindKey(const std::string& key);

    std::string prefix_;
    std::optional<WineKeys> keys_;  // read on first use
    bool unreadable_ = false;
};

}  // namespace quorvel
