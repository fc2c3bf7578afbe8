// show_file of a text-screen image: the first byte picks .BIN (even) or .BSV (odd), the
// rest is the file.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qbfuzz::screen_image_input(data, size);
    return 0;
}
