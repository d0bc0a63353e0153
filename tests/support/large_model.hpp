// A large, realistic model code block for benchmarks: the sample aircraft's
// kind of code (scale, PBH calls, condition trees, points, polygons, texture
// names, data tables jumped over, FS2000 lists) repeated up to a size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel::testkit {

// Code of at least targetBytes bytes (and never beyond what a layout 7 block
// holds) that ends with a Return; its label targets stay below 4,000 and its
// instruction count below 65,535 when targetBytes is 1 MB or less.
std::vector<std::uint8_t> BuildLargeModelCode(std::size_t targetBytes);

}  // namespace quorvel::testkit
