// show_file of a text-screen image: the first byte picks .BIN (even) or .BSV (odd), the rest is
// the file.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "media/show_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    qbfuzz::reset_machine();
    const char* name = (data[0] & 1) != 0 ? "X.BSV" : "X.BIN";
    qbfuzz::write_file(name, data + 1, size - 1);
    show_file(name);
    return 0;
}
