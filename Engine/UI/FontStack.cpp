#include "Engine/UI/FontStack.h"

namespace Engine {

void FontStack::Add(std::shared_ptr<FontFace> face) {
    if (face) {
        faces_.push_back(std::move(face));
    }
}

ResolvedGlyph FontStack::Resolve(char32_t codePoint) const {
    for (const auto& face : faces_) {
        if (const int glyph = face->GlyphIndex(codePoint); glyph != 0) {
            return {face.get(), glyph};
        }
    }
    return {faces_.empty() ? nullptr : faces_.front().get(), 0};
}

std::vector<FontCandidate> DefaultFontCandidates(const std::string& systemLanguage) {
    // Face order inside NotoSansCJK-Regular.ttc: JP, KR, SC, TC, HK.
    int cjkFace = 0;
    if (systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified") {
        cjkFace = 2;
    } else if (systemLanguage == "ChineseTraditional") {
        cjkFace = 3;
    } else if (systemLanguage == "Korean") {
        cjkFace = 1;
    }
    return {
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", cjkFace},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    };
}

FontStack LoadFontStack(const std::vector<FontCandidate>& candidates) {
    FontStack stack;
    for (const auto& candidate : candidates) {
        stack.Add(FontFace::Load(candidate.path, candidate.index));
    }
    return stack;
}

} // namespace Engine
