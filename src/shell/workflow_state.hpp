// The states of the main window's cycle. The window keeps no record of
// them: a state is which of its commands are enabled.
#pragma once

namespace quorvel {

enum class WorkflowState { NoModel, ModelOpened, SourceReady, Assembling, Assembled, ModelWritten };

}  // namespace quorvel
