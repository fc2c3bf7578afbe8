// show_picture of arbitrary bytes as a .GIF file, with the SVGA modes on offer.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "media/show_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qbfuzz::reset_machine();
    enable_svga();
    qbfuzz::write_file("X.GIF", data, size);
    show_picture("X.GIF");
    return 0;
}
