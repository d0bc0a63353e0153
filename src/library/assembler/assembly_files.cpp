#include "library/assembler/assembly_files.hpp"

#include "common/platform.hpp"

namespace quorvel::library {

AssemblyFiles FilesForSource(const std::string& sourcePath) {
    AssemblyFiles f;
    std::string folder = FolderOf(sourcePath);
    // A bare file name lies in the current folder, not in the root.
    if (folder.empty()) folder = ".";
    if (!IsPathSeparator(folder.back())) folder += PathSeparator();
    f.folder = folder;
    std::string name = FileNameOf(sourcePath);
    std::size_t dot = name.find('.');
    f.base = dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
    f.log = folder + "AsmErr.log";
    f.preprocessed = folder + f.base + "ppf";
    f.output = folder + f.base + "bgl";
    return f;
}

}  // namespace quorvel::library
