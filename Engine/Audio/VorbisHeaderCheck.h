#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Engine {

// The largest codebooks a stream may declare. Encoders use a few thousand entries; the decoder sizes
// its tables by what the setup header declares (up to 2^24 entries of 65535 dimensions, a product that
// overflows its 32-bit sizes), so a damaged header would have it allocate gigabytes or wrap around.
inline constexpr std::uint64_t kMaxVorbisCodebookEntries = 1u << 20;
inline constexpr std::uint64_t kMaxVorbisLookupValues = 1u << 22;

// Reads the comment and setup headers of an Ogg Vorbis stream far enough to see every size they
// declare, and says which one the decoder must not be handed: a comment longer than its packet (the
// decoder allocates what the header says, in 32-bit sizes that wrap) or a codebook too large. None
// when every size is within bounds or the stream ends or breaks before (the decoder reports that).
std::optional<std::string> CheckVorbisHeaders(std::span<const std::uint8_t> stream);

} // namespace Engine
