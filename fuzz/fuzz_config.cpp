// QUIZBELL.INI on arbitrary bytes. A few media files exist, so file lists can fill the lists.
#include <cstddef>
#include <cstdint>

#include "config/directive_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qbfuzz::start_machine();
    static const std::uint8_t kByte[] = {0};
    for (const char* name : {"A.PCX", "B.GIF", "C.BIN", "D.BSV", "E.ANS", "F.ASC"})
        qbfuzz::write_file(name, kByte, sizeof kByte);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qbfuzz::reset_machine();
    qbfuzz::write_file("QUIZBELL.INI", data, size);
    load_config("QUIZBELL.INI");
    return 0;
}
