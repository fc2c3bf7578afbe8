// The one libFuzzer harness, built once per target in fuzz/targets.cmake with QB_FUZZ_INPUT
// naming that target's input function. Run it with absolute corpus and artifact paths: the config
// target works in the scratch directory.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

#ifndef QB_FUZZ_INPUT
#error "QB_FUZZ_INPUT must name the target's input function, e.g. qbfuzz::pcx_input"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)QB_FUZZ_INPUT(data, size);
    return 0;
}
