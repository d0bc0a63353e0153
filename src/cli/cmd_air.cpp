#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunAir(const Args&) {
    PrintError("'air' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
