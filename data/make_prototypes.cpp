// Writes the four prototype .mod files that new models are built from into
// the folder given as the only argument (the program's folder in the build).
#include <cstdio>
#include <string>

#include "common/platform.hpp"
#include "common/tool_args.hpp"
#include "output/prototype_files.hpp"

int main(int argc, char** argv) {
    auto args = quorvel::ReadToolArgs(argc, argv, "make_prototypes",
                                      "FOLDER\nWrites the four prototype .mod files into FOLDER.", 1, 1);
    if (args.exitCode >= 0) return args.exitCode;
    std::string folder = args.operands[0];
    if (!folder.empty() && !quorvel::IsPathSeparator(folder.back())) folder += quorvel::PathSeparator();
    if (!quorvel::WritePrototypeFiles(folder)) {
        std::fprintf(stderr, "make_prototypes: could not write the prototype files into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
