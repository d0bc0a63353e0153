// The states of the main window's cycle and what each one enables. A
// handler names the state it enters; the window sets its commands from the
// state's row and nowhere else.
#pragma once

#include <optional>

namespace quorvel {

enum class WorkflowState { NoModel, ModelOpened, SourceReady, Assembling, Assembled, ModelWritten };

// What the last accepted assembly offers: the model updated in place, a new
// model made from the code.
struct AssemblyOffer {
    bool update = false;
    bool newModel = false;
};

// The workflow's commands in one state. Nothing: the state leaves the
// command as it was (writing a model keeps the update and new-model items).
struct WorkflowCommands {
    bool open = false;      // OpenMDL1, sbOpen
    bool listing = false;   // the source page and the File menu's listing items
    bool assemble = false;  // Compile1, sbComp
    std::optional<bool> updateButton, updateMenu;  // sbUpdate, Update1
    std::optional<bool> newButton, newMenu;        // sbNewMdl, NewMdl1
    bool fly = false;                              // sbFly
};

WorkflowCommands CommandsIn(WorkflowState state, const AssemblyOffer& offer);

}  // namespace quorvel
