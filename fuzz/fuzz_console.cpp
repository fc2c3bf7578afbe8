// The ANSI console driver on arbitrary bytes, nothing reaching stdout.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "pc/console_out.h"

namespace {
// Ends whatever sequence an input left open and resets the colours, so every input starts the
// driver from the same state: "m" finishes a pending CSI, then SGR 0.
constexpr char kSettle[] = "m\x1b[0m";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qbfuzz::reset_machine();
    pc::console_write(data, size);
    pc::console_write(kSettle, sizeof kSettle - 1);
    return 0;
}
