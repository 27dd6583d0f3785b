/*
 * Decodes UTF-8 in one forward pass, replacing malformed input instead of failing, so the result
 * is never longer in code points than the input is in bytes.
 */
#include "Engine/UI/Utf8.h"

namespace Engine {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string decoded;
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t codePoint = 0;
        // Smallest value that needs this sequence length; anything below it is an overlong form.
        // The bytes C0 80 decode to 0, under the two-byte minimum 0x80, and give one U+FFFD.
        char32_t minimum = 0;
        if (lead < 0x80) {
            decoded.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            minimum = 0x10000;
        } else {
            decoded.push_back(kReplacement);
            ++i;
            continue;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. A byte
        // that is not a continuation ends the loop unread and is decoded next as a lead.
        int read = 1;
        while (read < length && i + read < text.size() &&
               (static_cast<unsigned char>(text[i + read]) & 0xC0) == 0x80) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + read]) & 0x3F);
            ++read;
        }
        const bool complete = read == length;
        const bool valid = complete && codePoint >= minimum && codePoint <= 0x10FFFF &&
                           !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        decoded.push_back(valid ? codePoint : kReplacement);
        i += static_cast<std::size_t>(read);
    }
    return decoded;
}

} // namespace Engine
