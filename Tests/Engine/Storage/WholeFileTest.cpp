/*
 * Compares what ReadWholeFile puts in a buffer with content written here, and reads one file whose
 * reported size says nothing about its length. The same call fills a string or a vector of either
 * byte type, and its result tells a finished read from a file that can't be opened.
 */
#include "Engine/Storage/WholeFile.h"

#include "Tests/Support/TempDirectory.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::ReadWholeFile;
using Engine::WholeFileRead;

TEST(WholeFile, ReadsEveryByteOfFilesOfAnySizeIntoEachKindOfBuffer) {
    const TestSupport::TempDirectory directory;
    // Empty, one byte, and past the size of one later read, with bytes a text stream would mangle.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{40'000}}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // As 131 is odd, 256 steps in a row give every byte value once: 7, 138, 13 and so on,
            // zero and newline included.
            content[i] = static_cast<char>((i * 131 + 7) % 256);
        }
        const auto path = directory.path() / ("file" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << content;

        // The buffers start with content of different lengths, so a read that appended or kept a
        // tail would show, above all for the empty file.
        std::string text = "left over";
        std::vector<char> chars(3);
        std::vector<std::uint8_t> bytes(5);
        ASSERT_EQ(ReadWholeFile(path, text), WholeFileRead::Done) << size;
        ASSERT_EQ(ReadWholeFile(path, chars), WholeFileRead::Done) << size;
        ASSERT_EQ(ReadWholeFile(path, bytes), WholeFileRead::Done) << size;
        EXPECT_EQ(text, content);
        EXPECT_EQ(std::string(chars.begin(), chars.end()), content);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    }
}

TEST(WholeFile, AFileOfUnknownSizeIsReadToItsEndAndAMissingOneIsSaid) {
    // The kernel reports a size of 0 for /proc files, which still have content.
    std::string status;
    ASSERT_EQ(ReadWholeFile("/proc/self/status", status), WholeFileRead::Done);
    EXPECT_NE(status.find("VmRSS"), std::string::npos);

    const TestSupport::TempDirectory directory;
    std::string text = "stale";
    EXPECT_EQ(ReadWholeFile(directory.path() / "absent", text), WholeFileRead::CannotOpen);
    // A failed open also empties the buffer, so old content can't pass for the file's.
    EXPECT_TRUE(text.empty());
}
