/*
 * Checks when a texture loaded from a PNG holds decoded pixels, and what happens to them on
 * release. The first two tests write a small picture into a temporary directory, load it through
 * LoadTexture2D and compare the bytes with what was written. The last one covers failed loads,
 * which give a null texture and an error text naming the file.
 */
#include "Engine/Render/FramePixels.h"
#include "Engine/Render/Texture2D.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(TextureLoad, TheSizeIsKnownAtOnceAndThePixelsAreDecodedOnFirstUse) {
    TestSupport::TempDirectory folder;
    // 2 x 2, bottom row red then green, top row blue then white.
    FramePixels picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    ASSERT_TRUE(WritePng(picture, folder.path() / "four.png"));

    std::string error;
    const auto texture = LoadTexture2D(folder.path() / "four.png", &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
    // This has to be asked before pixels(), because that call is what triggers the decoding.
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(texture->pixels(), picture.rgba) << "rows bottom up, as written";
    EXPECT_TRUE(texture->decoded());
}

TEST(TextureLoad, ReleasedPixelsComeBackFromTheFileAndPixelsWithNoFileStay) {
    TestSupport::TempDirectory folder;
    FramePixels picture{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    ASSERT_TRUE(WritePng(picture, folder.path() / "two.png"));
    const auto loaded = LoadTexture2D(folder.path() / "two.png");
    ASSERT_NE(loaded, nullptr);
    // Called only to decode the pixels, so that the release below has something to drop.
    loaded->pixels();
    loaded->ReleaseDecodedPixels();
    EXPECT_FALSE(loaded->decoded());
    EXPECT_EQ(loaded->pixels(), picture.rgba) << "decoded again from the file's bytes";

    // Pixels edited in place, or made in memory, are the only copy: releasing keeps them.
    const auto edited = LoadTexture2D(folder.path() / "two.png");
    ASSERT_NE(edited, nullptr);
    // The file holds 255 in this byte, so decoding it again would show up as 255 instead of 9.
    edited->mutablePixels()[0] = 9;
    edited->ReleaseDecodedPixels();
    EXPECT_EQ(edited->pixels()[0], 9);
    Texture2D made(1, 1, TextureFormat::Alpha8, {42});
    made.ReleaseDecodedPixels();
    EXPECT_EQ(made.pixels(), std::vector<std::uint8_t>{42});
}

TEST(TextureLoad, MissingAndNonImageFilesLoadNothingAndSayWhy) {
    TestSupport::TempDirectory folder;
    std::ofstream(folder.path() / "notes.png") << "not an image";
    for (const char* name : {"absent.png", "notes.png"}) {
        std::string error;
        EXPECT_EQ(LoadTexture2D(folder.path() / name, &error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

} // namespace
} // namespace Engine
