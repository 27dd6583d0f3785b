// The libFuzzer entry of one target: the build names it with TARNWICK_FUZZ_TARGET.
#include "Tests/Fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzTargets::TARNWICK_FUZZ_TARGET(data, size);
}
