/*
 * Turns an input into a damaged variant by applying a few random edits in a row to a copy of it.
 * Each edit is drawn from eight kinds, from flipping a bit to replacing a number in the text, and
 * works on the result of the one before. All choices come from one generator, so adding, removing
 * or reordering draws changes what a given seed produces. Edits may push the size past the limit;
 * it is cut back once at the end.
 */
#include "Tests/Fuzz/ByteMutator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace FuzzRunner {

namespace {
constexpr std::array<std::uint8_t, 12> kEdgeBytes{0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE,
                                                  '"',  '{',  '[',  ']',  '9',  '-'};
// What a number in a JSON or text file becomes: sizes, counts and indices at their edges.
constexpr std::array<std::string_view, 11> kEdgeNumbers{
    "0",     "-1",     "2147483647", "2147483648", "-2147483649",         "4294967296",
    "1e308", "-1e308", "1e-320",     "1e999",      "99999999999999999999"};

// Compares against ASCII directly, so bytes of 0x80 and above are simply not digits.
bool IsDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}
} // namespace

Bytes ByteMutator::Mutate(const Bytes& input, std::span<const Bytes> corpus) {
    Bytes bytes = input;
    const std::size_t count = 1 + Below(4);
    for (std::size_t i = 0; i < count; ++i) {
        MutateOnce(bytes, corpus);
    }
    if (bytes.size() > kMaxSize) {
        bytes.resize(kMaxSize);
    }
    return bytes;
}

void ByteMutator::MutateOnce(Bytes& bytes, std::span<const Bytes> corpus) {
    switch (Below(8)) {
    case 0: // flip a bit
        if (!bytes.empty()) {
            bytes[Below(bytes.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
        }
        break;
    case 1: // a byte at an edge value
        if (!bytes.empty()) {
            bytes[Below(bytes.size())] = kEdgeBytes[Below(kEdgeBytes.size())];
        }
        break;
    case 2: // cut short
        // The new length is 0 to the current size, so this can empty the input or leave it whole,
        // but not grow it.
        bytes.resize(Below(bytes.size() + 1));
        break;
    case 3: { // random bytes inserted
        // The place may be the very end, which also makes this work on empty input.
        const std::size_t at = Below(bytes.size() + 1);
        Bytes inserted(1 + Below(16));
        for (std::uint8_t& byte : inserted) {
            byte = static_cast<std::uint8_t>(random_());
        }
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
        break;
    }
    case 4: { // a chunk repeated: deep nesting, long runs, many entries
        if (bytes.empty()) {
            break;
        }
        const std::size_t start = Below(bytes.size());
        // The rest after `start` is at least one byte, so the chunk stays inside: at 90 of 100
        // bytes its length is 1 to 10.
        const std::size_t length = 1 + Below(std::min<std::size_t>(bytes.size() - start, 32));
        const Bytes chunk(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                          bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
        // Half the time up to 8 copies, otherwise up to 512, so one step adds at most 512 * 32 =
        // 16384 bytes. The original chunk stays behind the copies.
        const std::size_t copies = 1 + Below(Below(2) == 0 ? 8 : 512);
        Bytes repeated;
        for (std::size_t i = 0; i < copies && repeated.size() < kMaxSize; ++i) {
            repeated.insert(repeated.end(), chunk.begin(), chunk.end());
        }
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(start), repeated.begin(), repeated.end());
        break;
    }
    case 5: { // a chunk erased
        if (bytes.empty()) {
            break;
        }
        const std::size_t start = Below(bytes.size());
        const std::size_t length = 1 + Below(std::min<std::size_t>(bytes.size() - start, 64));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                    bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
        break;
    }
    case 6: { // the tail of another input
        if (corpus.empty()) {
            break;
        }
        // `bytes` is Mutate's own copy, so changing it cannot disturb this reference, even when
        // the partner is the input itself.
        const Bytes& other = corpus[Below(corpus.size())];
        bytes.resize(Below(bytes.size() + 1));
        const std::size_t from = Below(other.size() + 1);
        bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
    }
    default:
        ReplaceNumber(bytes);
        break;
    }
}

void ByteMutator::ReplaceNumber(Bytes& bytes) {
    if (bytes.empty()) {
        return;
    }
    // The run of digits at or after a random place, if any.
    std::size_t start = Below(bytes.size());
    // The search does not wrap round: without a digit from here to the end the input stays as it
    // is.
    while (start < bytes.size() && !IsDigit(bytes[start])) {
        ++start;
    }
    if (start == bytes.size()) {
        return;
    }
    std::size_t end = start;
    // The start may fall inside a number, so "1234" entered at the 3 keeps its "12". Signs and
    // exponents are not part of the run: "1.5e3" loses "1.5" and keeps "e3".
    while (end < bytes.size() && (IsDigit(bytes[end]) || bytes[end] == '.')) {
        ++end;
    }
    // Among them are the largest 32-bit signed integer and the value after it, 2^32, a power too
    // large for a double, and twenty nines, which do not fit in 64 bits.
    const std::string_view number = kEdgeNumbers[Below(kEdgeNumbers.size())];
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                bytes.begin() + static_cast<std::ptrdiff_t>(end));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(start), number.begin(), number.end());
}

} // namespace FuzzRunner
