#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// Renames a damaged SQLite file and its write-ahead log companions to the first free
// "<name>.corrupt-N", so a new file can take its place and the old pair can still be opened (and
// perhaps salvaged) later. Returns that name, or none when the files could not be moved.
std::optional<std::filesystem::path> SetAsideDamagedDatabase(const std::filesystem::path& file);

} // namespace Engine
