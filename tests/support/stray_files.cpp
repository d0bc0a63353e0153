/*
 * Lists the entries of a folder whose names begin with ".quorvel-". The listing stops at the first
 * iteration error, so a missing folder gives an empty list.
 */
#include "stray_files.hpp"

#include <filesystem>
#include <system_error>

namespace quorvel::testkit {

std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(".quorvel-", 0) == 0) found.push_back(name);
    }
    return found;
}

}  // namespace quorvel::testkit
