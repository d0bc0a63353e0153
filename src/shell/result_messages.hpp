// How the program and the command line present what the lower layers
// return: a command that stopped is shown as a message about its file, an
// open that stopped as the program's Open shows it.
#pragma once

#include <functional>
#include <string>

#include "common/ui_port.hpp"
#include "input/open_result.hpp"
#include "output/output_result.hpp"

namespace quorvel {

// Shows a stopped output command's message, path and reason; nothing for a
// command that was done or cancelled. True: something was shown.
bool ShowStopped(UiPort& ui, const OutputOutcome& outcome);

// Runs the model checker on a path; true when the user closed it with OK.
using CheckerCall = std::function<bool(const std::string& path)>;

// Shows how an open stopped. Where the checker may repair the model, the
// user is told so, the checker runs on it (when given), and a repair is
// followed by what to do next. Nothing for an open that went on or whose
// message was shown on the way.
void ShowOpenResult(UiPort& ui, const OpenResult& result, const CheckerCall& runChecker);

}  // namespace quorvel
