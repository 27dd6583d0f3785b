#include "Engine/Audio/VorbisHeaderCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <vector>

namespace Engine {

namespace {

// The stream's first three packets (identification, comment, setup headers) as far as its pages hold
// them; the last one cut short where the stream ends.
std::vector<std::vector<std::uint8_t>> HeaderPackets(std::span<const std::uint8_t> stream) {
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint8_t> packet;
    std::size_t at = 0;
    while (at + 27 <= stream.size() && std::memcmp(stream.data() + at, "OggS", 4) == 0) {
        const std::size_t segments = stream[at + 26];
        const std::size_t table = at + 27;
        if (table + segments > stream.size()) {
            return packets;
        }
        std::size_t body = table + segments;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t length = stream[table + s];
            if (body + length > stream.size()) {
                // Cut short: the decoder still reads what there is of the packet, so it is checked.
                packet.insert(packet.end(),
                              stream.begin() + static_cast<std::ptrdiff_t>(std::min(body, stream.size())),
                              stream.end());
                packets.push_back(std::move(packet));
                return packets;
            }
            packet.insert(packet.end(), stream.begin() + static_cast<std::ptrdiff_t>(body),
                          stream.begin() + static_cast<std::ptrdiff_t>(body + length));
            body += length;
            if (length < 255) {
                packets.push_back(std::move(packet));
                packet.clear();
                if (packets.size() == 3) {
                    return packets;
                }
            }
        }
        at = body;
    }
    return packets;
}

std::uint64_t ReadU32(const std::vector<std::uint8_t>& packet, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, packet.data() + at, sizeof value);
    return value; // little-endian, as the format stores it and as this engine's targets are
}

bool IsHeader(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Every length in the comment header within the packet.
std::optional<std::string> CheckComments(const std::vector<std::uint8_t>& packet) {
    std::size_t at = 7;
    // A length the packet ends inside of reads, in the decoder, as a negative size.
    const auto cutShort = [&packet]() {
        return fmt::format("Ogg Vorbis comment header of {} bytes ends inside a length", packet.size());
    };
    const auto lengthFits = [&packet, &at, &cutShort](std::string_view what) -> std::optional<std::string> {
        if (at + 4 > packet.size()) {
            return cutShort();
        }
        const std::uint64_t length = ReadU32(packet, at);
        at += 4;
        if (length > packet.size() - at) {
            return fmt::format("Ogg Vorbis {} of {} bytes in a comment header of {}", what, length,
                               packet.size());
        }
        at += static_cast<std::size_t>(length);
        return std::nullopt;
    };
    if (auto problem = lengthFits("vendor text")) {
        return problem;
    }
    if (at + 4 > packet.size()) {
        return cutShort();
    }
    const std::uint64_t comments = ReadU32(packet, at);
    at += 4;
    if (comments > (packet.size() - at) / 4) {
        return fmt::format("Ogg Vorbis comment header of {} bytes declares {} comments", packet.size(),
                           comments);
    }
    for (std::uint64_t i = 0; i < comments; ++i) {
        if (auto problem = lengthFits("comment")) {
            return problem;
        }
    }
    return std::nullopt;
}

// Vorbis packs its fields from the least significant bit of each byte up.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool exhausted() const { return position_ >= bytes_.size() * 8; }

    std::uint64_t Read(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count && !exhausted(); ++i, ++position_) {
            value |= static_cast<std::uint64_t>((bytes_[position_ / 8] >> (position_ % 8)) & 1u) << i;
        }
        return value;
    }
    void Skip(std::uint64_t count) { position_ += count; }

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

int BitsFor(std::uint64_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1) {
        ++bits;
    }
    return bits;
}

// The number of values a type-1 lookup holds: the largest n with n^dimensions <= entries.
std::uint64_t Lookup1Values(std::uint64_t entries, std::uint64_t dimensions) {
    auto values = static_cast<std::uint64_t>(
        std::floor(std::exp(std::log(static_cast<double>(entries)) / static_cast<double>(dimensions))));
    return values + 1; // at most one too many from rounding; the bound only needs an upper value
}

// Each codebook's entries and lookup values within bounds.
std::optional<std::string> CheckCodebooks(const std::vector<std::uint8_t>& setup) {
    BitReader bits(std::span<const std::uint8_t>(setup).subspan(7));
    const std::uint64_t codebooks = bits.Read(8) + 1;
    for (std::uint64_t book = 0; book < codebooks && !bits.exhausted(); ++book) {
        if (bits.Read(24) != 0x564342) {
            return std::nullopt; // not a codebook: the decoder refuses the stream
        }
        const std::uint64_t dimensions = bits.Read(16);
        const std::uint64_t entries = bits.Read(24);
        if (entries > kMaxVorbisCodebookEntries) {
            return fmt::format("Ogg Vorbis codebook {} declares {} entries (at most {})", book, entries,
                               kMaxVorbisCodebookEntries);
        }
        if (bits.Read(1) == 1) { // ordered: runs of entries of one length
            bits.Read(5);
            for (std::uint64_t entry = 0; entry < entries && !bits.exhausted();) {
                entry += bits.Read(BitsFor(entries - entry));
            }
        } else {
            const bool sparse = bits.Read(1) == 1;
            for (std::uint64_t entry = 0; entry < entries && !bits.exhausted(); ++entry) {
                if (!sparse || bits.Read(1) == 1) {
                    bits.Read(5);
                }
            }
        }
        const std::uint64_t lookupType = bits.Read(4);
        if (lookupType == 0) {
            continue;
        }
        if (lookupType > 2 || dimensions == 0) {
            return std::nullopt;
        }
        bits.Read(32); // minimum
        bits.Read(32); // delta
        const std::uint64_t valueBits = bits.Read(4) + 1;
        bits.Read(1);
        // The decoder expands either kind of lookup into a table of entries x dimensions values.
        const std::uint64_t expanded = entries * dimensions;
        if (expanded > kMaxVorbisLookupValues) {
            return fmt::format("Ogg Vorbis codebook {} declares {} lookup values (at most {})", book,
                               expanded, kMaxVorbisLookupValues);
        }
        bits.Skip((lookupType == 1 ? Lookup1Values(entries, dimensions) : expanded) * valueBits);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckVorbisHeaders(std::span<const std::uint8_t> stream) {
    const std::vector<std::vector<std::uint8_t>> packets = HeaderPackets(stream);
    if (packets.size() >= 2 && IsHeader(packets[1], 3)) {
        if (auto problem = CheckComments(packets[1])) {
            return problem;
        }
    }
    if (packets.size() >= 3 && IsHeader(packets[2], 5)) {
        return CheckCodebooks(packets[2]);
    }
    return std::nullopt;
}

} // namespace Engine
