// Scanning fixture models built in memory: identification, then the scan,
// with a UI that records every message and a checker that records its calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scripted_ui.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "model_builder.hpp"
#include "shell/result_messages.hpp"

namespace quorvel::scantest {

inline constexpr std::int32_t kFsdsBase = 4268;  // code start of layouts 3, 6 and 7

struct ScanRun {
    ModelSession s;
    ScriptedUi ui;
    std::vector<std::string> checkerCalls;
    bool checkerAnswer = false;
    std::vector<std::uint8_t> file;
    bool identified = false;
    bool ok = false;

    CheckerCall Checker() {
        return [this](const std::string& path) {
            checkerCalls.push_back(path);
            return checkerAnswer;
        };
    }
    // Identifies and scans another file with the same session.
    void Run(std::vector<std::uint8_t> model) {
        file = std::move(model);
        // Presented as the program presents an open that stops.
        OpenResult identification = IdentifyModelBytes(s, "model.mdl", file);
        ShowOpenResult(ui, identification, Checker());
        identified = static_cast<bool>(identification);
        ok = false;
        if (!identified) return;
        auto failure = ScanModelCode(s, file, ui);
        if (failure) ShowOpenResult(ui, ResultOfScan(*failure, s.modelPath), Checker());
        ok = !failure;
    }
    std::vector<std::int32_t> Targets() const {
        return {s.targetOffsets.begin() + 1, s.targetOffsets.begin() + 1 + s.TargetCount()};
    }
};

inline std::unique_ptr<ScanRun> Scan(const std::vector<std::uint8_t>& code, int layout = 7,
                                     testkit::ModelOptions options = {}, bool checkerAnswer = false) {
    auto r = std::make_unique<ScanRun>();
    r->checkerAnswer = checkerAnswer;
    options.fullRoom = false;
    r->Run(testkit::BuildModel(layout, code, options));
    return r;
}

}  // namespace quorvel::scantest
