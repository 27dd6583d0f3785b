#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A read-only file seen as bytes. Mapped into memory where the platform can: only the pages that are
// read become resident, and the kernel may drop them again under pressure, so a large file of which
// little is used (a font collection) costs little. Where mapping fails the file is read whole.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes; none when it cannot be opened or read, with the reason in `error`.
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& path, std::string* error = nullptr);

    std::span<const unsigned char> bytes() const { return {data_, size_}; }
    // Whether the bytes are a mapping (false: a copy read into memory).
    bool mapped() const { return mapped_; }
    // Takes the pages read so far out of the process's memory: for bytes copied elsewhere (a sound
    // uploaded to its OpenAL buffer) that may be read again later. They stay readable; a later read
    // brings them back from the file. A copy read into memory is left as it is.
    void DropResidentPages() const;

private:
    void Release();

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::vector<unsigned char> copy_;
};

} // namespace Engine
