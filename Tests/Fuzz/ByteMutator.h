#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace FuzzRunner {

using Bytes = std::vector<std::uint8_t>;

// Seeded mutations of a corpus, the kinds a fuzzer tries first: bit flips, bytes set to edge values,
// truncations, insertions, a chunk repeated many times, a chunk erased, a tail spliced from another
// input, and a number in the text swapped for an extreme one. The same seed gives the same inputs.
class ByteMutator {
public:
    static constexpr std::size_t kMaxSize = 64 * 1024;

    explicit ByteMutator(std::uint32_t seed) : random_(seed) {}

    // One to four mutations of `input`; `corpus` gives splice partners.
    Bytes Mutate(const Bytes& input, std::span<const Bytes> corpus);

private:
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : random_() % bound; }
    void MutateOnce(Bytes& bytes, std::span<const Bytes> corpus);
    void ReplaceNumber(Bytes& bytes);

    std::mt19937 random_;
};

} // namespace FuzzRunner
