// The one libFuzzer harness, built once per target in fuzz/targets.cmake with QB_FUZZ_INPUT
// naming that target's input function, or QB_FUZZ_PICTURE_TYPE naming a picture type's target.
// Run it with absolute corpus and artifact paths: the config target works in the scratch directory.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

#ifdef QB_FUZZ_PICTURE_TYPE
// A picture type's target: the fuzz_target of its row in the kit's table of picture types.
namespace {
int picture_type_input(const std::uint8_t* data, std::size_t size) {
    return qbfuzz::picture_type_input(QB_FUZZ_PICTURE_TYPE, data, size);
}
}  // namespace
#define QB_FUZZ_INPUT picture_type_input
#endif

#ifndef QB_FUZZ_INPUT
#error "QB_FUZZ_INPUT must name the target's input function, e.g. qbfuzz::config_input"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)QB_FUZZ_INPUT(data, size);
    return 0;
}
