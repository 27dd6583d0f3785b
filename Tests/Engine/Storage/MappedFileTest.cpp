/*
 * Maps real files from a temporary directory and compares the mapped bytes with what was written.
 * It also covers the life of a mapping: moving it, failing to open it, and giving its pages back
 * to the system while it stays readable.
 */
#include "Engine/Storage/MappedFile.h"

#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

using Engine::MappedFile;

TEST(MappedFile, SeesTheFileBytesAndOutlivesAMove) {
    const TestSupport::TempDirectory directory;
    const auto path = directory.path() / "data.bin";
    const std::string content = "font bytes and more";
    // The temporary stream is destroyed at the end of this statement, which flushes the file
    // before it is opened below.
    std::ofstream(path, std::ios::binary) << content;

    auto file = MappedFile::Open(path);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->mapped());
    MappedFile moved = std::move(*file);
    // Destroys the moved-from object first; if it still owned the mapping, the bytes read next
    // would be gone.
    file.reset();
    const auto bytes = moved.bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
}

TEST(MappedFile, AMissingFileIsNoneWithTheReasonAndAnEmptyOneHasNoBytes) {
    const TestSupport::TempDirectory directory;
    std::string error;
    EXPECT_EQ(MappedFile::Open(directory.path() / "absent", &error), nullptr);
    EXPECT_NE(error.find("absent"), std::string::npos);

    std::ofstream(directory.path() / "empty").flush();
    const auto empty = MappedFile::Open(directory.path() / "empty");
    // mmap refuses a length of zero, so an empty file needs its own path, and it must not look
    // like a failed open.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->bytes().empty());
}

namespace {
std::size_t ResidentBytes() {
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The first two numbers are total and resident size, both in pages; the first is read only to
    // reach the second.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
} // namespace

TEST(MappedFile, DroppedPagesLeaveTheProcessAndTheBytesStayReadable) {
    const TestSupport::TempDirectory directory;
    const auto path = directory.path() / "music.wav";
    constexpr std::size_t kSize = 8u << 20;
    std::vector<unsigned char> content(kSize);
    // The byte counter wraps after 255, giving 7, 8, ... 255, 0, 1 and so on.
    std::iota(content.begin(), content.end(), static_cast<unsigned char>(7));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), kSize);

    const auto file = MappedFile::Open(path);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->mapped());
    const auto sameAsWritten = [&] {
        const auto bytes = file->bytes();
        return std::equal(bytes.begin(), bytes.end(), content.begin(), content.end());
    };
    ASSERT_TRUE(sameAsWritten()); // every page read, so resident
    const std::size_t before = ResidentBytes();
    file->DropResidentPages();
    // Half of the 8 MiB is margin for other memory that changes between the two readings. The
    // vector counts in both, so it cancels out.
    EXPECT_GT(before, ResidentBytes() + kSize / 2) << "the pages read have left the process";
    EXPECT_TRUE(sameAsWritten()) << "and come back from the file when read again";
}
