// Writes the four prototype .mod files that new models are built from into
// the folder given as the only argument (the program's folder in the build).
#include <cstdio>
#include <string>

#include "common/platform.hpp"
#include "output/prototype_files.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_prototypes FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && !quorvel::IsPathSeparator(folder.back())) folder += quorvel::PathSeparator();
    if (!quorvel::WritePrototypeFiles(folder)) {
        std::fprintf(stderr, "make_prototypes: could not write the prototype files into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
