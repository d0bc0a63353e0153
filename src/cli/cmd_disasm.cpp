#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunDisasm(const Args&) {
    PrintError("'disasm' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
