// The Windows registry behind the shell's settings store and the
// simulators' registry reader. Both read the 32-bit view (KEY_WOW64_32KEY):
// the simulators, and the program's own key of earlier releases, are 32-bit.
#pragma once

#ifdef _WIN32

#include "shell/ports.hpp"

namespace quorvel {

// The key under HKEY_LOCAL_MACHINE; where that cannot be written (a user
// without the rights), the same key under HKEY_CURRENT_USER. A value under
// HKEY_CURRENT_USER is the user's own choice and is read first; a value
// written under HKEY_LOCAL_MACHINE removes the user's copy, so that it is
// the one read.
class WindowsSettingsStore : public SettingsStore {
public:
    bool CreateKey(const std::string& key) override;
    StoreValue ReadString(const std::string& key, const std::string& name) override;
    bool WriteString(const std::string& key, const std::string& name, const std::string& value) override;
    std::string Where(const std::string& key, const std::string& name) override;
};

class WindowsRegistryReader : public RegistryReader {
public:
    bool KeyExists(const std::string& key) override;
    RegistryString ReadString(const std::string& key, const std::string& name) override;
    std::optional<std::string> LocalFolder(const std::string& registryFolder) override;
    std::vector<std::pair<std::string, std::string>> LaunchEnvironment() override { return {}; }
};

}  // namespace quorvel

#endif
