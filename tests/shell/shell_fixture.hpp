// The main window on scripted ports, with real files: a program folder that
// holds the built Tolvane library and the prototype models, a settings file
// and a stored editor, and a work folder for models and listings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "scripted_shell.hpp"
#include "shell/Unit1.hpp"
#include "shell/settings.hpp"
#include "shell/system_ports.hpp"

namespace quorvel::test {

namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
protected:
    fs::path root;
    std::string programDir;  // ends in the separator
    std::string work;        // ends in the separator
    ScriptedShellUi ui;
    ManualTimer timer;
    RecordingLauncher launcher;
    MemoryStore store;
    MapRegistry registry;
    RecordingHelp help;
    ClosingPresenter presenter;
    std::unique_ptr<PresenterTolvane> tolvane;
    std::unique_ptr<TForm1> form;
    ShellEnvironment environment;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/' || c == '.') c = '_';
        root = fs::temp_directory_path() / ("quorvel_shell_" + name);
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "work" / "asm");
        fs::create_directories(root / "work" / "src");
        programDir = WithTrailingSeparator((root / "prog").string());
        work = WithTrailingSeparator((root / "work").string());
        const fs::path build = QUORVEL_BUILD_DIR;
        for (std::string file : {TolvaneLibraryFileName(), std::string("mdl610a.mod"), std::string("mdl612a.mod"),
                                 std::string("mdl712a.mod"), std::string("mdl713a.mod")})
            fs::copy_file(build / file, programDir + file);
        WriteSettings(work + "asm", work + "src");
        store.keys[kEditorKey][kEditorValueName] = "/usr/bin/editor";
        tolvane = std::make_unique<PresenterTolvane>(presenter, ui);
        environment.programPath = programDir + "Quorvel";
        environment.userConfigDir = WithTrailingSeparator((root / "user").string());
        environment.programDirWritable = true;
    }
    void TearDown() override {
        form.reset();
        fs::remove_all(root);
    }

    void WriteSettings(const std::string& assemblerDir, const std::string& sourceDir) {
        ASSERT_TRUE(WriteFileAtomically(programDir + kSettingsFileName, SettingsFileText(assemblerDir, sourceDir)));
    }

    // The window, made and (unless `start` is false) through its start-up.
    TForm1& Form(bool start = true) {
        form = std::make_unique<TForm1>(ShellPorts{ui, timer, launcher, store, registry, *tolvane, help}, environment);
        if (start) form->FormShow();
        return *form;
    }

    // A copy of a bundled sample model in the work folder.
    std::string Sample(const std::string& name = "cub_aafconv98.mdl") {
        std::string to = work + name;
        fs::copy_file(fs::path(QUORVEL_BUILD_DIR) / "samples" / name, to, fs::copy_options::overwrite_existing);
        return to;
    }

    void Open(const std::string& path) {
        ui.openAnswers.push_back(path);
        form->OpenMDL1Click();
    }
    void SaveAs(const std::string& path) {
        ui.saveAnswers.push_back(path);
        form->BtnOKClick();
    }

    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

}  // namespace quorvel::test
