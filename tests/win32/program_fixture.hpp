// The real program object in a folder of its own: Tolvane.dll and the
// prototype files beside a program path in a fresh folder, its settings
// file there, its editor in the registry, and views for the modal windows.
#pragma once

#include <string>
#include <vector>

#include "win32/quorvel_program.hpp"
#include "win32_test_support.hpp"

namespace quorvel::win32::test {

struct ProgramFolder {
    explicit ProgramFolder(const std::string& name);
    std::string root;      // ends in the separator
    std::string work;      // where the test's own files go
    ShellEnvironment Environment() const;
    // Quorvel.ini with both folders set to `work`, and an editor in the
    // registry; or neither (a first run).
    void Configure() const;
    void Unconfigure() const;
    std::string Editor() const { return work + "myeditor.exe"; }
};

// What stands in for a modal window whose own view this build does not
// have: it records the window in `answers` as "window:NAME" and answers it
// as a user would in these tests (the configuration: both folders `work`,
// saved; the about box: OK once it may be closed; the error log: OK when
// the assembly succeeded, else Abort, its lines kept in `errorLog`; the
// texture folder: no texture check; "File Exists": overwrite).
struct StandIns {
    StandIns(Answers& answers, std::string work) : answers_(answers), work_(std::move(work)) {}
    ModalViews Views();
    std::vector<std::string> errorLog;
    bool errorLogOk = false;

private:
    Answers& answers_;
    std::string work_;
};

// Copies a file; false when it could not.
bool CopyOneFile(const std::string& from, const std::string& to);

}  // namespace quorvel::win32::test
