// The real ports of the shell, for the programs (the tests give scripted
// ones): processes, the library Tolvane, the settings store and the
// simulators' registry as this platform has them.
#pragma once

#include <memory>
#include <string>

#include "common/ui_port.hpp"
#include "shell/ports.hpp"

namespace quorvel {

class SystemProcessLauncher : public ProcessLauncher {
public:
    StartResult Start(const ProgramStart& start) override { return StartProgram(start); }
};

// Both exports from the library file, loaded by name for each call. The
// library shows its own windows: in a Qt program the checker's window and
// its message boxes are real ones, elsewhere they go to the console.
class LibraryTolvane : public TolvaneBinding {
public:
    Call WriteBgl1(const std::string& libraryPath, const std::string& sourcePath) override;
    bool CheckMdl(const std::string& libraryPath, const std::string& modelPath) override;
};

// The settings store where the platform has no registry: one text file of
// "[KEY]" sections with "Name=value" lines, rewritten whole at every change.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::string path) : path_(std::move(path)) {}
    bool CreateKey(const std::string& key) override;
    StoreValue ReadString(const std::string& key, const std::string& name) override;
    bool WriteString(const std::string& key, const std::string& name, const std::string& value) override;
    std::string Where(const std::string& key, const std::string& name) override;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline constexpr const char* kStoreFileName = "registry.ini";

// The registry on Windows; elsewhere the file kStoreFileName in the user's
// configuration folder for Quorvel (configFolder, ending in the separator).
std::unique_ptr<SettingsStore> MakeSystemSettingsStore(const std::string& configFolder);

// The registry on Windows (its 32-bit view); elsewhere the Wine prefix's
// (WinePrefixFolder()).
std::unique_ptr<RegistryReader> MakeSystemRegistryReader();

}  // namespace quorvel
