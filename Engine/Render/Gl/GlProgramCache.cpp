/*
 * Keeps linked GL programs on disk as driver binaries, so that a later run can skip compiling.
 * KeyOf joins the driver's identity to both sources, FileOf hashes that key into a file name, and
 * Load accepts a file only if the full key inside it matches. Store asks the driver for the binary
 * of a linked program, which should have gone through PrepareForStore before its link. Whether
 * binaries can be used is settled once in the constructor, so a context must be current there; if
 * they cannot, Load reports a miss and Store does nothing.
 */
#include "Engine/Render/Gl/GlProgramCache.h"

#include "Engine/Storage/WholeFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace Engine {

namespace {

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

#if !defined(__EMSCRIPTEN__)
// The file: this magic, the key's length (32 bits, little-endian) and bytes, the driver's binary
// format (32 bits) and its binary. The browser has no program binaries and reads no files.
constexpr char kMagic[8] = {'G', 'L', 'P', 'R', 'O', 'G', '0', '1'};

// Shifting writes the low byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void AppendU32(std::vector<char>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
}

// Reads a little-endian 32-bit value at `at`, moving past it; false past the end.
bool ReadU32(const std::vector<char>& bytes, std::size_t& at, std::uint32_t& value) {
    // Testing the position first keeps the unsigned subtraction from wrapping round.
    if (at > bytes.size() || bytes.size() - at < 4) {
        return false;
    }
    value = 0;
    for (int index = 0; index < 4; ++index) {
        // Going through unsigned char stops sign extension: where char is signed, a byte of 0xff
        // would otherwise widen to 0xffffffff and overwrite the higher bytes.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + index])) << (8 * index);
    }
    at += 4;
    return true;
}

#endif

bool DriverHasBinaryFormat() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    // Program binaries are part of GLES 3.0 and of desktop GL from 4.1; an older desktop context
    // needs the extension.
    const bool entryPoints = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
                             epoxy_has_gl_extension("GL_ARB_get_program_binary");
    if (!entryPoints) {
        return false;
    }
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may have the calls and still offer no format, which leaves nothing to store.
    return formats > 0;
#endif
}

} // namespace

// The driver strings become part of each key, so binaries stored under a different GL_VERSION
// string are no longer matched.
GlProgramCache::GlProgramCache(std::filesystem::path directory)
    : directory_(std::move(directory)),
      driver_(GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n"),
      enabled_(DriverHasBinaryFormat()) {}

std::string GlProgramCache::KeyOf(std::string_view vertexSource, std::string_view fragmentSource) const {
    std::string key = driver_;
    key.append(vertexSource);
    // The separator keeps the boundary between the sources in the key: without it, "ab" with "c"
    // and "a" with "bc" would be the same.
    key.push_back('\0');
    key.append(fragmentSource);
    return key;
}

std::filesystem::path GlProgramCache::FileOf(std::string_view key) const {
    // Only spreads the names: the key inside the file decides.
    char name[17];
    // Sixteen hex digits and the terminator fill the 17 bytes exactly. Two keys with the same hash
    // share a file, so the later Store replaces the earlier entry and the other key misses.
    std::snprintf(name, sizeof(name), "%016zx", std::hash<std::string_view>{}(key));
    return directory_ / (std::string(name) + ".glprogram");
}

void GlProgramCache::PrepareForStore(GLuint program) const {
#if !defined(__EMSCRIPTEN__)
    if (enabled_) {
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
#else
    (void)program;
#endif
}

bool GlProgramCache::Load(GLuint program, std::string_view key) const {
#if defined(__EMSCRIPTEN__)
    (void)program;
    (void)key;
    return false;
#else
    if (!enabled_) {
        return false;
    }
    std::vector<char> bytes;
    if (ReadWholeFile(FileOf(key), bytes) != WholeFileRead::Done) {
        return false;
    }
    std::size_t at = sizeof(kMagic);
    std::uint32_t keyLength = 0;
    std::uint32_t format = 0;
    // The order matters: the size is checked before memcmp reads the magic, and ReadU32 leaves the
    // position within the data, so the subtraction cannot wrap. With a 100-byte key, the length
    // sits at byte 8, the key at 12, the format at 112 and the binary at 116.
    if (bytes.size() < at || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0 ||
        !ReadU32(bytes, at, keyLength) || bytes.size() - at < keyLength ||
        std::string_view(bytes.data() + at, keyLength) != key) {
        return false;
    }
    at += keyLength;
    // A file that ends right after the format has no binary and counts as a miss.
    if (!ReadU32(bytes, at, format) || at == bytes.size()) {
        return false;
    }
    glProgramBinary(program, format, bytes.data() + at, static_cast<GLsizei>(bytes.size() - at));
    // The driver may refuse a binary it made itself, and the link status is where that shows.
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
#endif
}

void GlProgramCache::Store(GLuint program, std::string_view key) const {
#if defined(__EMSCRIPTEN__)
    (void)program;
    (void)key;
#else
    if (!enabled_) {
        return;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // Zero means the driver has no binary for this program.
    if (length <= 0) {
        return;
    }
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) {
        return;
    }
    std::vector<char> bytes(kMagic, kMagic + sizeof(kMagic));
    AppendU32(bytes, static_cast<std::uint32_t>(key.size()));
    bytes.insert(bytes.end(), key.begin(), key.end());
    AppendU32(bytes, format);
    // The driver may write fewer bytes than the length it announced, so only those written are
    // kept.
    bytes.insert(bytes.end(), binary.begin(), binary.begin() + written);

    std::error_code error;
    // The error is not examined here: without the directory, the file fails to open and the stream
    // check below gives up.
    std::filesystem::create_directories(directory_, error);
    // Written aside and renamed into place: a reader never sees half a file, and two runs storing
    // the same program at once each rename a whole one.
    const std::filesystem::path target = FileOf(key);
    std::filesystem::path temporary = target;
    // The process id keeps two runs from writing to the same temporary file.
    temporary += ".tmp" + std::to_string(::getpid());
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            file.close();
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
    }
#endif
}

} // namespace Engine
