#pragma once

#include "Engine/UI/FontStack.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    float pixelSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    // Breaks lines that would run past the box's width (at spaces, or between CJK characters);
    // otherwise lines only end at '\n' and may overflow.
    bool wrap = true;
    // The box the text is aligned in, pixels.
    glm::vec2 boxSize{0.0f};
};

// A glyph to draw: its face and glyph, and its pen on the baseline relative to the box's bottom-left
// corner (pixels, y up).
struct PlacedGlyph {
    const FontFace* face = nullptr;
    int glyph = 0;
    glm::vec2 pen{0.0f};
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
};

// Lays out `text` in lines of the stack's faces (line height from the first face), aligned in the box.
// Lines that do not fit the box's height still appear (they overflow it, as they do on screen).
TextLayoutResult LayoutText(const FontStack& fonts, std::u32string_view text,
                            const TextLayoutSettings& settings);

} // namespace Engine
