#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunRoundtrip(const Args&) {
    PrintError("'roundtrip' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
