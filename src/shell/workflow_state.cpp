#include "shell/workflow_state.hpp"

namespace quorvel {

WorkflowCommands CommandsIn(WorkflowState state, const AssemblyOffer& offer) {
    constexpr std::nullopt_t kept = std::nullopt;
    switch (state) {
        case WorkflowState::NoModel: return {true, false, false, false, false, false, false, false};
        // A listing type is chosen: the open waits until a source is there.
        case WorkflowState::ModelOpened: return {false, true, false, false, false, false, false, false};
        case WorkflowState::SourceReady: return {true, true, true, false, false, false, false, false};
        // The Tools menu's update and new model go with the old code file:
        // an assembly that fails may leave it half written.
        case WorkflowState::Assembling: return {true, true, true, false, false, false, false, false};
        case WorkflowState::Assembled:
            return {true, true, true, offer.update, offer.update, offer.newModel, offer.newModel, false};
        case WorkflowState::ModelWritten: return {true, true, true, kept, kept, kept, kept, true};
    }
    return {};
}

}  // namespace quorvel
