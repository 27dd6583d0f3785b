#include "Engine/Storage/MappedFile.h"

#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using Engine::MappedFile;

TEST(MappedFile, SeesTheFileBytesAndOutlivesAMove) {
    const TestSupport::TempDirectory directory;
    const auto path = directory.path() / "data.bin";
    const std::string content = "font bytes and more";
    std::ofstream(path, std::ios::binary) << content;

    auto file = MappedFile::Open(path);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->mapped());
    MappedFile moved = std::move(*file);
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
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->bytes().empty());
}
