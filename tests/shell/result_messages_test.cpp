// How the program presents an open or an output command that stopped: the
// messages in their order, and the checker where it may repair the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_ui.hpp"
#include "shell/result_messages.hpp"

namespace quorvel {
namespace {

using Status = OpenResult::Status;

// Each case pairs an open outcome with the repair answer the checker gives. After ShowOpenResult,
// the test compares the texts shown, their kinds in order, and every path the checker was given.
// Only the BadBlockEnd and EarlyEnd cases expect the checker to run. When it reports a repair, one
// more Information message follows the first.
TEST(OpenResultShown, MessagesAndTheCheckerFollowTheStatus) {
    const std::string model = "/m/cub.mdl";
    const std::string unknown = "Format not recognised, or error in .mdl File";
    struct Case {
        const char* name;
        // A default-built result is an open that succeeded, so nothing at all is expected on
        // screen.
        OpenResult result;
        bool repaired;
        std::vector<std::string> texts;
        std::vector<MessageKind> kinds;
        // True means the checker must be called exactly once, with the model's path. False means
        // it must not be called.
        bool checked;
    };
    const Case cases[] = {
        {"opened", {}, false, {}, {}, false},
        {"reported on the way", OpenResult::Stopped(Status::Reported, {}), false, {}, {}, false},
        {"file error", OpenResult::Stopped(Status::FileError, "Error Opening .MDL File", model, "denied"), false,
         {"Error Opening .MDL File"}, {MessageKind::Error}, false},
        {"not recognised", OpenResult::Stopped(Status::NotRecognised, unknown, model), false, {unknown},
         {MessageKind::Error}, false},
        {"bad end, not repaired", OpenResult::Stopped(Status::BadBlockEnd, unknown, model), false,
         {"Invalid BGL EOF Byte. Click OK to Run Travik", unknown},
         {MessageKind::Information, MessageKind::Error}, true},
        {"bad end, repaired", OpenResult::Stopped(Status::BadBlockEnd, unknown, model), true,
         {"Invalid BGL EOF Byte. Click OK to Run Travik",
          "You must now close and then restart Quorvel to use the corrected file", unknown},
         {MessageKind::Information, MessageKind::Information, MessageKind::Error}, true},
        {"scan error", OpenResult::Stopped(Status::Error, "Too Many Calls", model), false, {"Too Many Calls"},
         {MessageKind::Error}, false},
        {"early end, repaired", OpenResult::Stopped(Status::EarlyEnd, "Early end", model), true,
         {"Early end", "Click OK, and then re-open the corrected file"},
         {MessageKind::Information, MessageKind::Information}, true},
        {"early end, not repaired", OpenResult::Stopped(Status::EarlyEnd, "Early end", model), false, {"Early end"},
         {MessageKind::Information}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        std::vector<std::string> checked;
        // The checker records each path it receives and returns the case's repaired flag. That
        // lets the test see both whether it ran and with what.
        ShowOpenResult(ui, c.result, [&](const std::string& path) {
            checked.push_back(path);
            return c.repaired;
        });
        EXPECT_EQ(ui.Texts(), c.texts);
        std::vector<MessageKind> kinds;
        for (const auto& m : ui.messages) kinds.push_back(m.kind);
        EXPECT_EQ(kinds, c.kinds);
        // A case marked checked must see exactly one call, with the model path. Every other case
        // must see none.
        EXPECT_EQ(checked, c.checked ? std::vector<std::string>{model} : std::vector<std::string>{});
        // Only the FileError case carries a path and a system reason. Both travel on the first
        // message, separate from its text.
        if (c.result.status == Status::FileError) {
            EXPECT_EQ(ui.messages[0].path, model);
            EXPECT_EQ(ui.messages[0].reason, "denied");
        }
    }
    // Without a checker the offer is shown and nothing runs.
    ScriptedUi ui;
    // With a null checker, the early-end text is still shown, but no repair note is added after
    // it.
    ShowOpenResult(ui, OpenResult::Stopped(Status::EarlyEnd, "Early end", model), nullptr);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Early end"});
}

// Every status goes through the same StoppedWith call. ShowStopped's return must equal the
// outcome's Stopped(), and when that is false nothing may be shown.
TEST(OutputOutcomeShown, OnlyAStoppedCommandIsShown) {
    for (OutputStatus status : {OutputStatus::Done, OutputStatus::Cancelled, OutputStatus::Refused,
                                OutputStatus::Failed}) {
        ScriptedUi ui;
        OutputOutcome o = StoppedWith(status, "Error Writing .mdl File", "/m/cub.mdl", "disk full");
        EXPECT_EQ(ShowStopped(ui, o), o.Stopped());
        if (!o.Stopped()) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        // A stopped outcome gives exactly one Error message that carries the text, path and reason
        // as they were given.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.messages[0].text, "Error Writing .mdl File");
        EXPECT_EQ(ui.messages[0].path, "/m/cub.mdl");
        EXPECT_EQ(ui.messages[0].reason, "disk full");
    }
}

}  // namespace
}  // namespace quorvel
