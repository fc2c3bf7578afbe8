// QUIZBELL.INI on arbitrary bytes, read in the scratch directory, where a few media files
// exist so that file lists can fill the lists. Run it with absolute corpus paths.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    qbfuzz::enter_scratch();
    qbfuzz::write_config_media();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qbfuzz::config_input(data, size);
    return 0;
}
