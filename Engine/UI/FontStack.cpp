/*
 * Walks an ordered list of font slots and loads a slot's face the first time a walk reaches it.
 * Open tries a file once and remembers the outcome, so a font that failed to load stays a null
 * face that later walks step over. Resolve stops at the first face with a nonzero glyph, which
 * leaves the slots behind it unopened.
 */
#include "Engine/UI/FontStack.h"

namespace Engine {

FontStack::FontStack(const std::vector<FontCandidate>& candidates) {
    slots_.reserve(candidates.size());
    for (const FontCandidate& candidate : candidates) {
        slots_.push_back(Slot{candidate, false, nullptr});
    }
}

void FontStack::Add(std::shared_ptr<FontFace> face) {
    if (face) {
        // Marked as tried, so Open hands back this face and does not load from the empty source.
        slots_.push_back(Slot{{}, true, std::move(face)});
    }
}

const FontFace* FontStack::Open(Slot& slot) const {
    if (!slot.tried) {
        // Stays set when Load returns none: a missing file costs one attempt, not one per code
        // point.
        slot.tried = true;
        slot.face = FontFace::Load(slot.source.path, slot.source.index);
    }
    return slot.face.get();
}

const FontFace* FontStack::Primary() const {
    for (Slot& slot : slots_) {
        if (const FontFace* face = Open(slot)) {
            return face;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<FontFace>> FontStack::faces() const {
    std::vector<std::shared_ptr<FontFace>> open;
    for (Slot& slot : slots_) {
        if (Open(slot) != nullptr) {
            open.push_back(slot.face);
        }
    }
    return open;
}

ResolvedGlyph FontStack::Resolve(char32_t codePoint) const {
    for (Slot& slot : slots_) {
        const FontFace* face = Open(slot);
        if (face == nullptr) {
            continue;
        }
        if (const int glyph = face->GlyphIndex(codePoint); glyph != 0) {
            return {face, glyph};
        }
    }
    // Every slot has been tried by now, so this loads nothing new. The face is null when none
    // loads; check empty() before using it.
    return {Primary(), 0};
}

void FontStack::DropResidentPages() const {
    for (const Slot& slot : slots_) {
        if (slot.face) {
            slot.face->DropResidentPages();
        }
    }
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
    return FontStack(candidates);
}

} // namespace Engine
