// Writes a layout 7 model with about the given number of bytes of realistic
// code (default 1 MB), for timing the listing against other tools.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "large_model.hpp"
#include "model_builder.hpp"

using namespace quorvel::testkit;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_large_model FILE [CODE_BYTES]\n");
        return 2;
    }
    std::size_t bytes = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    ModelOptions o;
    o.name = "large";
    auto model = BuildModel(7, BuildLargeModelCode(bytes), o);
    if (!WriteBytes(argv[1], model)) {
        std::fprintf(stderr, "make_large_model: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
