// The temporary files a writer of this program leaves in a folder: none,
// once every write has ended (committed, failed or dropped).
#pragma once

#include <string>
#include <vector>

namespace quorvel::testkit {

std::vector<std::string> TemporaryFilesIn(const std::string& folder);

}  // namespace quorvel::testkit
