/*
 * Opens a file as read-only bytes, by mapping it or, when that does not work, by reading it whole
 * into a vector. Either way data_ and size_ describe the bytes, while mapped_ records which of the
 * two holds them and so whether Release must unmap. Moving hands over that ownership and leaves
 * the source empty.
 */
#include "Engine/Storage/MappedFile.h"

#include "Engine/Storage/WholeFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Engine {

namespace {

std::unique_ptr<MappedFile> Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return nullptr;
}

} // namespace

MappedFile::~MappedFile() {
    Release();
}

// The members' default initializers have run by now, so the assignment's Release finds nothing to
// free.
MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Release();
        // Moving the vector hands over its buffer, so a data_ pointing into it stays valid in the
        // new owner.
        copy_ = std::move(other.copy_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void MappedFile::Release() {
    if (mapped_ && data_ != nullptr) {
        munmap(const_cast<unsigned char*>(data_), size_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    copy_.clear();
}

void MappedFile::DropResidentPages() const {
#if !defined(__EMSCRIPTEN__) // the browser's mappings are copies in the heap
    if (mapped_ && data_ != nullptr) {
        // A private mapping never written holds only the file's pages, so this drops nothing but
        // the process's hold on them.
        madvise(const_cast<unsigned char*>(data_), size_, MADV_DONTNEED);
    }
#endif
}

std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::string* error) {
    auto file = std::make_unique<MappedFile>();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return Fail(error, "cannot open " + path.string());
    }
    struct stat status {};
    // mmap rejects a length of zero, so an empty file takes the read below and ends with size 0.
    if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (mapping != MAP_FAILED) {
            file->data_ = static_cast<const unsigned char*>(mapping);
            file->size_ = size;
            file->mapped_ = true;
        }
    }
    ::close(descriptor); // a mapping outlives its descriptor
    if (file->mapped_) {
        return file;
    }
    switch (ReadWholeFile(path, file->copy_)) {
    case WholeFileRead::Done:
        break;
    case WholeFileRead::CannotOpen:
        return Fail(error, "cannot open " + path.string());
    case WholeFileRead::CannotRead:
        return Fail(error, "cannot read " + path.string());
    }
    // Taken only after the read, since filling the vector may move its buffer.
    file->data_ = file->copy_.data();
    file->size_ = file->copy_.size();
    return file;
}

} // namespace Engine
