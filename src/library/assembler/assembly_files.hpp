// Where one assembly's files lie: the log, the preprocessed file and the
// .bgl, all beside the source.
#pragma once

#include <string>

namespace quorvel::library {

// The files of one call, all in the source's folder.
struct AssemblyFiles {
    std::string folder;  // ends in the separator
    std::string base;    // name up to and including its first ".", or empty
    std::string log;     // folder + "AsmErr.log"
    std::string preprocessed;  // folder + base + "ppf"
    std::string output;        // folder + base + "bgl"
};

AssemblyFiles FilesForSource(const std::string& sourcePath);

}  // namespace quorvel::library
