#pragma once

#include "Engine/UI/FontFace.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A face and its glyph for one code point.
struct ResolvedGlyph {
    const FontFace* face = nullptr;
    int glyph = 0;
};

// Faces tried in order, glyph by glyph: a code point is drawn by the first face that has it, so a
// Latin face can stand in for what a CJK face lacks and the other way round. A code point no face
// has is drawn as the first face's missing-glyph box.
class FontStack {
public:
    void Add(std::shared_ptr<FontFace> face);
    bool empty() const { return faces_.empty(); }
    const FontFace& primary() const { return *faces_.front(); }
    const std::vector<std::shared_ptr<FontFace>>& faces() const { return faces_; }

    ResolvedGlyph Resolve(char32_t codePoint) const;

private:
    std::vector<std::shared_ptr<FontFace>> faces_;
};

struct FontCandidate {
    std::filesystem::path path;
    int index = 0;
};

// Debian's fonts in the order the UI prefers them: Noto Sans CJK (its Simplified Chinese, Traditional
// Chinese, Korean or Japanese face by `systemLanguage`, which picks the regional glyph forms), then
// DejaVu Sans.
std::vector<FontCandidate> DefaultFontCandidates(const std::string& systemLanguage);

// A stack of every candidate that loads; empty when none does.
FontStack LoadFontStack(const std::vector<FontCandidate>& candidates);

} // namespace Engine
