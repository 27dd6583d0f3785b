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

// Where one face of the stack comes from: a font file and the face's index inside it.
struct FontCandidate {
    std::filesystem::path path;
    int index = 0;
};

// Faces tried in order, glyph by glyph: a code point is drawn by the first face that has it, so a
// Latin face can stand in for what a CJK face lacks and the other way round. A code point no face
// has is drawn as the first face's missing-glyph box.
//
// Faces given as candidates are opened when first needed: the first one that loads (the primary,
// whose metrics set the line) on the first question, a later one only when a code point reaches it.
// A text the primary covers never opens the others.
class FontStack {
public:
    FontStack() = default;
    explicit FontStack(const std::vector<FontCandidate>& candidates);

    // An open face, tried after every face already in the stack.
    void Add(std::shared_ptr<FontFace> face);
    // True when no face loads.
    bool empty() const { return Primary() == nullptr; }
    const FontFace& primary() const { return *Primary(); }
    // Every face that loads, in order (opens them all).
    std::vector<std::shared_ptr<FontFace>> faces() const;

    ResolvedGlyph Resolve(char32_t codePoint) const;
    // FontFace::DropResidentPages for every face opened so far.
    void DropResidentPages() const;

private:
    struct Slot {
        FontCandidate source;
        bool tried = false;
        std::shared_ptr<FontFace> face;
    };

    const FontFace* Primary() const;
    const FontFace* Open(Slot& slot) const;

    // Opening on demand changes what is cached, not what the stack answers.
    mutable std::vector<Slot> slots_;
};

// Debian's fonts in the order the UI prefers them: Noto Sans CJK (its Simplified Chinese, Traditional
// Chinese, Korean or Japanese face by `systemLanguage`, which picks the regional glyph forms), then
// DejaVu Sans.
std::vector<FontCandidate> DefaultFontCandidates(const std::string& systemLanguage);

// A stack of every candidate that loads, opened as needed; empty when none does.
FontStack LoadFontStack(const std::vector<FontCandidate>& candidates);

} // namespace Engine
