#include "HyperCasual/Text/Utf16Text.h"

#include <cstdint>

namespace Velkor::HyperCasual {

namespace {

struct Character {
    std::size_t bytes; // length of the UTF-8 sequence (1 for a stray byte)
    std::size_t units; // UTF-16 units it takes
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character that starts at `text[at]`. Overlong forms, surrogates and stray bytes are taken one byte
// at a time so a cut never lands inside a valid sequence.
Character CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    std::uint32_t minimum = 0;
    std::uint32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return {1, 1};
    }
    if (at + length > text.size()) {
        return {1, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) {
            return {1, 1};
        }
        code = (code << 6) | (byte & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {1, 1};
    }
    return {length, code >= 0x10000 ? 2u : 1u};
}

} // namespace

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = CharacterAt(text, at);
        at += character.bytes;
        units += character.units;
    }
    return units;
}

std::string CutToUtf16Units(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const Character character = CharacterAt(text, at);
        if (units + character.units > maxUnits) {
            break;
        }
        at += character.bytes;
        units += character.units;
    }
    return std::string(text.substr(0, at));
}

} // namespace Velkor::HyperCasual
