/*
 * Follows text from bytes to quads: UTF-8 is decoded to code points, a FontStack finds a face and
 * glyph for each, LayoutText sets pen positions, a GlyphAtlas packs the bitmaps and Text draws
 * them as tinted quads. The earlier stages are tested alone and TextDraw runs them together
 * through a scene. The fonts are system files: DejaVu is required, while tests that can't do
 * without the CJK font skip themselves when it is absent.
 */
#include "Engine/UI/Text.h"

#include "Engine/UI/FontStack.h"
#include "Engine/UI/GlyphAtlas.h"
#include "Engine/UI/TextLayout.h"
#include "Engine/UI/Utf8.h"
#include "Tests/Engine/UI/UiTestScene.h"
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

const FontCandidate kDejaVu{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
// The number picks one face out of the .ttc collection; a plain .ttf has just face 0.
const FontCandidate kNotoCjk{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2};

// A malformed sequence gives one U+FFFD as a whole, not one per byte: the three bytes of the
// surrogate and the two of the overlong form each become a single mark.
TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    EXPECT_EQ(DecodeUtf8("Ab"), U"Ab");
    EXPECT_EQ(DecodeUtf8("読取\xe2\x82\xac"), U"読取€");
    EXPECT_EQ(DecodeUtf8("\xf0\x9f\x98\x80"), U"\U0001F600");
    EXPECT_EQ(DecodeUtf8("a\x80z"), U"a\uFFFDz");       // stray continuation
    EXPECT_EQ(DecodeUtf8("a\xe8\xaf"), U"a\uFFFD");     // truncated at the end
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD");       // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xed\xa0\x80!"), U"\uFFFD!"); // surrogate
    // The x is no hex digit, so it ends the escape and is a character of its own.
    EXPECT_EQ(DecodeUtf8("\xe8\xafx"), U"\uFFFDx");     // broken in the middle keeps the next char
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        latin = LoadFontStack({kDejaVu});
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // latin.primary() without checking.
        ASSERT_FALSE(latin.empty()) << "fonts-dejavu-core is needed";
    }
    // The box width sets where lines wrap, and its height is where the first line starts from, as
    // y grows upwards. Tests that look at widths or glyph counts alone pass a height of 0.
    TextLayoutResult Layout(std::u32string_view text, glm::vec2 box,
                            TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true) {
        TextLayoutSettings settings;
        settings.pixelSize = 20.0f;
        settings.alignment = alignment;
        settings.wrap = wrap;
        settings.boxSize = box;
        return LayoutText(latin, text, settings);
    }
    FontStack latin;
};

TEST_F(TextLayoutTest, OneLineAdvancesAlongTheBaselineBelowTheTop) {
    const auto layout = Layout(U"Hello", {1000.0f, 100.0f});
    ASSERT_EQ(layout.glyphs.size(), 5u);
    ASSERT_EQ(layout.lineWidths.size(), 1u);
    const float ascent = latin.primary().Ascent(20.0f);
    for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
        EXPECT_GT(layout.glyphs[i].pen.x, layout.glyphs[i - 1].pen.x);
        EXPECT_FLOAT_EQ(layout.glyphs[i].pen.y, 100.0f - ascent);
    }
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen.x, 0.0f);
    // Loose bounds, 8 to 14 pixels a letter on average, catch a wrong scale without tying the test
    // to exact font metrics.
    EXPECT_GT(layout.lineWidths[0], 40.0f);
    EXPECT_LT(layout.lineWidths[0], 70.0f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAtNewlines) {
    const float wordWidth = Layout(U"word", {1000.0f, 0.0f}).lineWidths[0];
    // Room for two words and a space but not three.
    const auto layout = Layout(U"word word word\nend", {wordWidth * 2.5f, 0.0f});
    ASSERT_EQ(layout.lineWidths.size(), 3u);
    EXPECT_GT(layout.lineWidths[0], wordWidth * 2.0f);   // "word word", its trailing space dropped
    EXPECT_NEAR(layout.lineWidths[1], wordWidth, 0.01f); // "word", its leading space dropped
    EXPECT_LT(layout.lineWidths[2], wordWidth);
    // Three words of 4 letters and one of 3 make 15; the newline draws nothing either.
    EXPECT_EQ(layout.glyphs.size(), 15u); // spaces draw nothing
    // A word longer than the line is broken inside it rather than overflowing.
    const auto broken = Layout(U"abcdefghij", {wordWidth, 0.0f});
    EXPECT_GT(broken.lineWidths.size(), 1u);
    EXPECT_TRUE(std::all_of(broken.lineWidths.begin(), broken.lineWidths.end(),
                            [wordWidth](float width) { return width <= wordWidth + 0.01f; }));
    // Without wrapping only newlines break.
    EXPECT_EQ(
        Layout(U"word word word\nend", {wordWidth, 0.0f}, TextAnchor::UpperLeft, false).lineWidths.size(),
        2u);
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlockInTheBox) {
    const glm::vec2 box{400.0f, 300.0f};
    const auto left = Layout(U"ab\nabcd", box, TextAnchor::UpperLeft);
    const auto centre = Layout(U"ab\nabcd", box, TextAnchor::MiddleCenter);
    const auto right = Layout(U"ab\nabcd", box, TextAnchor::LowerRight);
    // With no glyph for the newline, glyphs 0 and 1 are "ab" and glyph 2 starts "abcd". Glyph 0
    // therefore shows the short line's alignment and glyph 2 the second baseline.
    const float shortLine = left.lineWidths[0];
    EXPECT_FLOAT_EQ(centre.glyphs[0].pen.x, (400.0f - shortLine) / 2.0f);
    EXPECT_FLOAT_EQ(right.glyphs[0].pen.x, 400.0f - shortLine);
    // Lines step down by the line height; the block sits at the top, middle or bottom.
    EXPECT_FLOAT_EQ(left.glyphs[0].pen.y - left.glyphs[2].pen.y, left.lineHeight);
    // Descent is signed and negative below the baseline, so it is added to a pen position to reach
    // the bottom of the line, as ascent is added to reach the top.
    const float descent = latin.primary().Descent(20.0f);
    EXPECT_NEAR(right.glyphs[2].pen.y + descent, 0.0f, 1e-3f); // last line's descent on the bottom
    const float blockTop = centre.glyphs[0].pen.y + latin.primary().Ascent(20.0f);
    const float blockBottom = centre.glyphs[2].pen.y + descent;
    // The space above the block equals the space below it. Comparing signed distances also holds
    // for a block taller than its box.
    EXPECT_NEAR(blockTop - 300.0f, -blockBottom, 1e-3f);
}

TEST(FontStack, FallsBackGlyphByGlyph) {
    FontStack stack = LoadFontStack({kDejaVu, kNotoCjk});
    if (stack.faces().size() < 2) {
        GTEST_SKIP() << "fonts-noto-cjk not installed";
    }
    // Borrowed pointers: the stack owns its faces, so these are valid just as long as it lives.
    const FontFace* latin = stack.faces()[0].get();
    const FontFace* cjk = stack.faces()[1].get();
    // The CJK font has Latin letters too, so it is the order of the stack that decides here.
    EXPECT_EQ(stack.Resolve(U'A').face, latin);
    EXPECT_EQ(stack.Resolve(U'読').face, cjk);
    EXPECT_EQ(stack.Resolve(U'デ').face, cjk);
    // Nothing has it: the first face's missing-glyph box.
    const ResolvedGlyph missing = stack.Resolve(U'\U000E0123');
    EXPECT_EQ(missing.face, latin);
    // Glyph 0 is the font's missing-glyph box, so a non-zero index is the sign that a face really
    // covers the character.
    EXPECT_EQ(missing.glyph, 0);
    // A font that can't be loaded is left out rather than thrown on, so callers have to check for
    // an empty stack.
    EXPECT_TRUE(LoadFontStack({{"/nonexistent.ttf", 0}}).empty());
}

// No skip is needed without the CJK font: its character then resolves to the missing-glyph box
// both times, and the comparison still holds.
TEST(FontStack, FacesRasterizeTheSameGlyphsAfterDroppingTheirFilesPages) {
    const FontStack stack = LoadFontStack({kDejaVu, kNotoCjk});
    ASSERT_FALSE(stack.empty());
    std::vector<GlyphBitmap> before;
    for (const char32_t c : {U'A', U'g', U'読'}) {
        const ResolvedGlyph glyph = stack.Resolve(c);
        before.push_back(glyph.face->Rasterize(glyph.glyph, 24.0f));
    }
    stack.DropResidentPages();
    std::size_t index = 0;
    for (const char32_t c : {U'A', U'g', U'読'}) {
        // Resolved afresh, so the character lookup is tested after the drop as well as the
        // drawing.
        const ResolvedGlyph glyph = stack.Resolve(c);
        const GlyphBitmap after = glyph.face->Rasterize(glyph.glyph, 24.0f);
        // Pairs results by position, so both loops must go through the same characters in the same
        // order.
        const GlyphBitmap& expected = before[index++];
        EXPECT_EQ(after.coverage, expected.coverage) << static_cast<int>(c);
        // Equal coverage bytes alone don't prove equal shapes: a 2 x 6 and a 3 x 4 bitmap both
        // hold 12.
        EXPECT_EQ(std::make_tuple(after.width, after.height, after.offsetX, after.offsetY),
                  std::make_tuple(expected.width, expected.height, expected.offsetX, expected.offsetY));
    }
}

TEST(FontStack, OpensALaterFaceOnlyWhenACodePointReachesIt) {
    if (!std::filesystem::exists(kNotoCjk.path)) {
        GTEST_SKIP() << "fonts-noto-cjk not installed";
    }
    // The second face's file appears only after the Latin text is resolved: an eager stack would
    // have found it missing and never draw the CJK character.
    const TestSupport::TempDirectory directory;
    const std::filesystem::path late = directory.path() / "late.ttc";
    // The late path doesn't exist yet; the stack has to keep the candidate instead of dropping it
    // at load.
    FontStack stack = LoadFontStack({kDejaVu, {late, kNotoCjk.index}});
    // Answered by the first face, so the second candidate must not be tried and written off here.
    EXPECT_EQ(stack.Resolve(U'A').face, &stack.primary());
    std::filesystem::create_symlink(kNotoCjk.path, late);
    const ResolvedGlyph cjk = stack.Resolve(U'読');
    // Both checks are needed: the missing-glyph box would have index 0 and come from the primary
    // face.
    EXPECT_NE(cjk.glyph, 0);
    EXPECT_NE(cjk.face, &stack.primary());
}

TEST(FontStack, TheUiDrawsWithTheFontSourcesItIsGiven) {
    UiTest::UiScene ui;
    ui.ui.SetFontSources({{"/nonexistent.ttf", 0}, kDejaVu});
    EXPECT_EQ(ui.ui.fonts().primary().name(), "DejaVuSans.ttf#0") << "the first source that loads";
    // An empty list replaces the earlier fonts rather than leaving them in place.
    ui.ui.SetFontSources({});
    EXPECT_TRUE(ui.ui.fonts().empty());
}

TEST(FontStack, DefaultStackCoversTheThreeMessageLanguages) {
    for (const std::string language : {"English", "Japanese", "ChineseSimplified"}) {
        const FontStack stack = LoadFontStack(DefaultFontCandidates(language));
        ASSERT_FALSE(stack.empty());
        // The three literals join into one string, so the stack chosen for each language must
        // cover the characters of all three.
        for (const char32_t c : DecodeUtf8("Can't load data\nCheck your connection"
                                           "データを読み込めません接続を確認してください"
                                           "读取数据失败请检查您的网络连接状态")) {
            if (c != U'\n' && c != U' ') {
                EXPECT_NE(stack.Resolve(c).glyph, 0) << language << " U+" << std::hex << static_cast<int>(c);
            }
        }
    }
}

TEST(GlyphAtlas, PacksGlyphsUprightOncePerSizeAndStartsNewPagesWhenFull) {
    const FontStack stack = LoadFontStack({kDejaVu});
    ASSERT_FALSE(stack.empty());
    const FontFace& face = stack.primary();
    GlyphAtlas atlas(128);
    const int tee = face.GlyphIndex(U'T');
    const AtlasGlyph& glyph = atlas.Get(face, tee, 40);
    ASSERT_NE(glyph.page, nullptr);
    // Compares addresses: a repeated request returns the same entry. The reference is still used
    // after many more glyphs are added below, so entries must not move as the atlas grows.
    EXPECT_EQ(&atlas.Get(face, tee, 40), &glyph);
    EXPECT_EQ(atlas.glyphCount(), 1u);
    EXPECT_NEAR(glyph.offset.y, 0.0f, 1.0f); // a capital stands on the baseline
    EXPECT_GT(glyph.size.y, 20.0f);
    atlas.Flush();

    // The T's bar is at the top of its cell (highest v): near the top the left part of the cell is
    // covered, near the bottom only the stem in the middle is.
    const auto& pixels = glyph.page->pixels();
    // Serves as row stride and as height, which relies on the page being square.
    const int size = glyph.page->width();
    // Texture coordinates times the page size give texels; the upper edge is exclusive, hence the
    // - 1. On a 128 page, u from 0.25 to 0.5 would mean columns 32 to 63.
    const int x0 = static_cast<int>(glyph.uv.min.x * size);
    const int x1 = static_cast<int>(glyph.uv.max.x * size) - 1;
    const int top = static_cast<int>(glyph.uv.max.y * size) - 1;
    const int bottom = static_cast<int>(glyph.uv.min.y * size);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * size + x)]; };
    // Gives the strongest coverage in a row, with both ends included, so a single covered pixel is
    // enough to raise it.
    const auto rowMax = [&](int y, int from, int to) {
        int best = 0;
        for (int x = from; x <= to; ++x) {
            best = std::max<int>(best, at(x, y));
        }
        return best;
    };
    // The left quarter of the cell: with x0 = 1 and x1 = 24 it ends at column 1 + 23 / 4 = 6, well
    // short of the stem.
    const int leftEnd = x0 + (x1 - x0) / 4;
    // Two rows are taken at each edge because the outermost one may be covered just in part by
    // smoothing.
    EXPECT_GT(std::max(rowMax(top, x0, leftEnd), rowMax(top - 1, x0, leftEnd)), 200);
    EXPECT_LT(std::max(rowMax(bottom, x0, leftEnd), rowMax(bottom + 1, x0, leftEnd)), 16);
    // Shows that the bottom is bare on the left because the stem stands in the middle, not because
    // the rows are empty.
    EXPECT_GT(rowMax(bottom + 1, x0, x1), 200);

    // A space has no bitmap; a glyph too large for a page is skipped rather than clipped.
    EXPECT_EQ(atlas.Get(face, face.GlyphIndex(U' '), 40).page, nullptr);
    EXPECT_EQ(atlas.Get(face, face.GlyphIndex(U'W'), 400).page, nullptr);

    // Read after the first Flush, so a higher version later has to come from glyphs added since.
    const auto firstVersion = glyph.page->version();
    // The capitals overfill one 128 x 128 page at this size, yet some must still land on the first
    // page for its version to rise. The T is already packed and is reused.
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        atlas.Get(face, face.GlyphIndex(c), 40);
    }
    EXPECT_GT(atlas.pageCount(), 1u);
    atlas.Flush();
    EXPECT_GT(glyph.page->version(), firstVersion); // new glyphs on the first page were uploaded
}

TEST(TextDraw, DrawsEachVisibleGlyphFromTheAtlasInTheTextColour) {
    UiTest::UiScene ui;
    ui.ui.SetFonts(LoadFontStack({kDejaVu}));
    Canvas& canvas = ui.AddCanvas();
    Text& text = ui.AddElement(canvas, "label", {540.0f, 1200.0f}, {600.0f, 200.0f}).AddComponent<Text>();
    text.SetText("Hi there");
    text.SetFontSize(40);
    text.SetColor(Color(1.0f, 1.0f, 0.0f, 1.0f));
    text.SetAlignment(TextAnchor::MiddleCenter);
    OverlayBatch overlay = ui.Draw();
    // Eight characters, but the space has no bitmap and gives no quad.
    ASSERT_EQ(overlay.quads().size(), 7u);
    for (const OverlayQuad& quad : overlay.quads()) {
        // The texture holds coverage alone, so one atlas serves any text colour and the quad
        // brings the tint.
        EXPECT_EQ(quad.texture->format(), TextureFormat::Alpha8);
        EXPECT_EQ(quad.color, Color(1.0f, 1.0f, 0.0f, 1.0f));
        // Inside the label's box, centred on the screen.
        EXPECT_GE(quad.corners[0].x, 240.0f);
        EXPECT_LE(quad.corners[2].x, 840.0f);
        // Within 50 pixels of the centre, tighter than the label's own 1100 to 1300, so this also
        // shows the line is centred vertically.
        EXPECT_GT(quad.corners[0].y, 1150.0f);
        EXPECT_LT(quad.corners[2].y, 1250.0f);
    }
    // At half resolution the glyphs are rendered at half size.
    const float widthFull = overlay.quads()[0].corners[2].x - overlay.quads()[0].corners[0].x;
    ui.screen.SetResolution(540, 1200);
    overlay = ui.Draw();
    const float widthHalf = overlay.quads()[0].corners[2].x - overlay.quads()[0].corners[0].x;
    // Bitmaps are whole pixels wide, so half the width is met to within one pixel.
    EXPECT_NEAR(widthHalf, widthFull / 2.0f, 1.0f);
}

} // namespace
} // namespace Engine
