// The shell's small ports to the world outside the windows: a timer, the
// process launcher, the settings store, the registry of the simulators, the
// Tolvane library and the help viewer. The programs give real ones
// (system_ports.hpp), the tests scripted ones.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform.hpp"

namespace quorvel {

// A repeating timer of one window. Start replaces a running timer; `tick`
// runs on the user-interface thread every intervalMs until Stop.
class TimerPort {
public:
    virtual ~TimerPort() = default;
    virtual void Start(int intervalMs, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
};

// Starts a program as a process of its own, not waited for. Started only
// when the process really was; else why not.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual StartResult Start(const ProgramStart& start) = 0;
};

// The help viewer: the contents of a help file, or one numbered topic of it.
class HelpPort {
public:
    virtual ~HelpPort() = default;
    virtual void ShowContents(const std::string& helpFile) = 0;
    virtual void ShowTopic(const std::string& helpFile, int context) = 0;
};

// The two exports of the library Tolvane.
class TolvaneBinding {
public:
    enum class Call { True, False, NotLoaded };
    virtual ~TolvaneBinding() = default;
    // FnWriteBgl1 of the library file at libraryPath, on the source.
    // NotLoaded: the file is no library with that export.
    virtual Call WriteBgl1(const std::string& libraryPath, const std::string& sourcePath) = 0;
    // FnCheckMdl of the library file at libraryPath on a model: true when
    // the checker's window closed with OK; false too when the file is no
    // library with that export.
    virtual bool CheckMdl(const std::string& libraryPath, const std::string& modelPath) = 0;
};

// String values under keys of the machine's settings (the registry's
// HKEY_LOCAL_MACHINE, or what stands in for it). Keys are written without a
// leading separator: "SOFTWARE\KOVA Systems\Quorvel".
enum class StoreStatus { Found, Missing, Failed };
struct StoreValue {
    StoreStatus status = StoreStatus::Missing;
    std::string text;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Opens the key, creating it when missing; false when it cannot be had.
    virtual bool CreateKey(const std::string& key) = 0;
    virtual StoreValue ReadString(const std::string& key, const std::string& name) = 0;
    virtual bool WriteString(const std::string& key, const std::string& name, const std::string& value) = 0;
    // Where the value lives (or would live), for people: a registry key or
    // a file.
    virtual std::string Where(const std::string& key, const std::string& name) = 0;
};

// The registry as the simulators' installers left it, read only.
enum class RegistryStatus { String, Missing, NotString, Failed };
struct RegistryString {
    RegistryStatus status = RegistryStatus::Missing;
    std::string text;
};

class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    // Keys under HKEY_LOCAL_MACHINE, without a leading separator.
    virtual bool KeyExists(const std::string& key) = 0;
    virtual RegistryString ReadString(const std::string& key, const std::string& name) = 0;
    // A folder named in the registry as this system reaches it, ending in
    // the separator; nothing when it cannot be reached (a drive a Wine
    // prefix does not map).
    virtual std::optional<std::string> LocalFolder(const std::string& registryFolder) = 0;
    // What a program found through this registry is started with (a Wine
    // prefix: WINEPREFIX).
    virtual std::vector<std::pair<std::string, std::string>> LaunchEnvironment() = 0;
};

}  // namespace quorvel
