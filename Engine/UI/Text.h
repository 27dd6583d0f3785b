#pragma once

#include "Engine/UI/Graphic.h"
#include "Engine/UI/TextAnchorCodec.h"
#include "Engine/UI/TextLayout.h"

#include <cstdint>
#include <string>

namespace Engine {

// A text in the UI's fonts (TrueType, a CJK face and a Latin one with per-glyph fallback), drawn in
// its rectangle with the given alignment. The font size is in canvas units; glyphs are rendered at
// the size they cover on screen. Lines wrap at the rectangle's width unless wrapping is off.
// Texts take no presses unless `raycastTarget` is switched on.
class Text final : public Graphic {
public:
    Text() : Graphic(Color(0.196f, 0.196f, 0.196f, 1.0f), false) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::int32_t fontSize() const { return fontSize_; }
    void SetFontSize(std::int32_t size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    void Draw(UiDrawContext& context, const UiPlacement& toScreen, const UiRect& localRect) override;

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("text", text_);
        v("fontSize", fontSize_);
        v("alignment", alignment_);
        v("lineSpacing", lineSpacing_);
        v("wrap", wrap_);
    }

private:
    // The last layout and what it was made from (with layoutText_): texts rarely change between
    // frames. The text is kept apart so that checking a frame's key copies no string.
    struct LayoutKey {
        std::int32_t pixelSize = 0;
        glm::vec2 box{0.0f};
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0.0f;
        bool wrap = false;
        const FontStack* fonts = nullptr;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };

    std::string text_;
    std::int32_t fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool wrap_ = true;
    LayoutKey layoutKey_;
    std::string layoutText_;
    TextLayoutResult layout_;
};

} // namespace Engine
