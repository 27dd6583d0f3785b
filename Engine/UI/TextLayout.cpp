/*
 * Turns text into glyph pens inside a box with its origin at the bottom left and y up. LayoutText
 * splits the text at newlines, resolves and measures each character, and lets BreakLines cut every
 * paragraph into index ranges. Placing waits until all lines are known, because vertical alignment
 * depends on their count. The primary face alone sets ascent and line height, so glyphs from other
 * faces share its baselines.
 */
#include "Engine/UI/TextLayout.h"

#include <algorithm>

namespace Engine {
namespace {

// Scripts written without spaces: a line may break before or after any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsSpace(char32_t c) {
    // 0x3000, the ideographic space, also passes BreaksAnywhere. A no-break space (0xA0) passes
    // neither test, so no line breaks at it.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

struct Shaped {
    char32_t codePoint;
    ResolvedGlyph glyph;
    float advance; // including kerning towards the next glyph of the same face
};

// Splits one paragraph into lines: index ranges [begin, end) of `shaped`, trailing spaces dropped.
std::vector<std::pair<std::size_t, std::size_t>> BreakLines(const std::vector<Shaped>& shaped, float width,
                                                            bool wrap) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t begin = 0;
    // The `<=` lets an empty paragraph through once, giving the empty line [0, 0) that keeps a
    // blank line's height.
    while (begin <= shaped.size()) {
        // A wrapped line does not start with the spaces it broke at.
        if (!lines.empty()) {
            while (begin < shaped.size() && IsSpace(shaped[begin].codePoint)) {
                ++begin;
            }
        }
        float lineWidth = 0.0f;
        std::size_t end = begin;
        std::size_t lastBreak = begin; // a line may end before this index
        while (end < shaped.size()) {
            const Shaped& at = shaped[end];
            if (IsSpace(at.codePoint) || BreaksAnywhere(at.codePoint)) {
                lastBreak = end;
            }
            // A line takes at least one glyph however narrow the box, which guarantees progress.
            // Spaces never overflow; they hang past the edge and are trimmed below. With advances
            // of 10 and width 30, "ab cd" overflows at 'c' (30 + 10 > 30), goes back to the space
            // at index 2 and gives [0, 2) and [3, 5).
            const bool overflows =
                wrap && end > begin && !IsSpace(at.codePoint) && lineWidth + at.advance > width;
            if (overflows) {
                // Without a break place after the line's start, the word is cut at the overflowing
                // glyph: "abcd" in the same width gives [0, 3) and [3, 4).
                if (lastBreak > begin) {
                    end = lastBreak;
                }
                break;
            }
            lineWidth += at.advance;
            ++end;
            // Moves the break place past this character, so a Latin word following it can go to
            // the next line whole.
            if (BreaksAnywhere(at.codePoint)) {
                lastBreak = end;
            }
        }
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && IsSpace(shaped[visibleEnd - 1].codePoint)) {
            --visibleEnd;
        }
        lines.emplace_back(begin, visibleEnd);
        if (end >= shaped.size()) {
            break;
        }
        begin = end;
    }
    return lines;
}

// Share of the free width left of the line: 0 left, 0.5 centre, 1 right.
float HorizontalFactor(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

float VerticalFactor(TextAnchor anchor) { // 0 top, 0.5 middle, 1 bottom
    switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace

TextLayoutResult LayoutText(const FontStack& fonts, std::u32string_view text,
                            const TextLayoutSettings& settings) {
    TextLayoutResult result;
    // Also guards what follows: primary() dereferences a pointer, and Resolve yields a non-null
    // face only when some face loads.
    if (fonts.empty() || settings.pixelSize <= 0.0f) {
        return result;
    }
    const float size = settings.pixelSize;
    const FontFace& primary = fonts.primary();
    const float ascent = primary.Ascent(size);
    // Descent is negative, so subtracting it adds height: 30 - (-10) + 2 = 42.
    const float naturalHeight = ascent - primary.Descent(size) + primary.LineGap(size);
    result.lineHeight = naturalHeight * settings.lineSpacing;

    // Shape and break each paragraph.
    struct Line {
        std::vector<Shaped> glyphs;
        float width = 0.0f;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    // Runs once even for empty text and once more after a final newline, so `lines` is never empty
    // and lines.size() - 1 below cannot wrap around.
    while (start <= text.size()) {
        const std::size_t newline = text.find(U'\n', start);
        const std::u32string_view paragraph = text.substr(
            start, newline == std::u32string_view::npos ? std::u32string_view::npos : newline - start);
        std::vector<Shaped> shaped;
        shaped.reserve(paragraph.size());
        for (const char32_t c : paragraph) {
            // Dropped so that "\r\n" breaks a line just as "\n" does.
            if (c == U'\r') {
                continue;
            }
            const ResolvedGlyph glyph = fonts.Resolve(c);
            shaped.push_back({c, glyph, glyph.face->Advance(glyph.glyph, size)});
        }
        for (std::size_t i = 0; i + 1 < shaped.size(); ++i) {
            // Glyph indices mean something only within their own face, so pairs across faces get
            // no kerning. It goes into the left glyph's advance before breaking, so the widths
            // compared there include it.
            if (shaped[i].glyph.face == shaped[i + 1].glyph.face) {
                shaped[i].advance +=
                    shaped[i].glyph.face->Kerning(shaped[i].glyph.glyph, shaped[i + 1].glyph.glyph, size);
            }
        }
        for (const auto& [begin, end] : BreakLines(shaped, settings.boxSize.x, settings.wrap)) {
            Line line;
            line.glyphs.assign(shaped.begin() + static_cast<std::ptrdiff_t>(begin),
                               shaped.begin() + static_cast<std::ptrdiff_t>(end));
            for (const Shaped& glyph : line.glyphs) {
                line.width += glyph.advance;
            }
            lines.push_back(std::move(line));
        }
        if (newline == std::u32string_view::npos) {
            break;
        }
        start = newline + 1;
    }

    // The block: n lines of lineHeight, the last one's descent inside; aligned in the box.
    const float blockHeight = result.lineHeight * static_cast<float>(lines.size() - 1) + naturalHeight;
    // For a box 100 high and a block of 40, top is 100, 70 or 40 for upper, middle and lower. A
    // block taller than the box overhangs: both edges equally when middle, the top edge when
    // lower.
    const float top =
        settings.boxSize.y - (settings.boxSize.y - blockHeight) * VerticalFactor(settings.alignment);
    const float horizontal = HorizontalFactor(settings.alignment);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        result.lineWidths.push_back(line.width);
        // Negative for a centred or right-aligned line wider than the box, which then starts left
        // of it.
        float penX = (settings.boxSize.x - line.width) * horizontal;
        const float baseline = top - ascent - result.lineHeight * static_cast<float>(index);
        for (const Shaped& glyph : line.glyphs) {
            // Spaces move the pen but yield no glyph, so a space that no face has draws no
            // missing-glyph box.
            if (!IsSpace(glyph.codePoint)) {
                result.glyphs.push_back({glyph.glyph.face, glyph.glyph.glyph, {penX, baseline}});
            }
            penX += glyph.advance;
        }
    }
    return result;
}

} // namespace Engine
