#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunNew(const Args&) {
    PrintError("'new' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
