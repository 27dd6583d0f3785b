/*
 * Moves a database and its companions to names sharing one numbered suffix, the main file first,
 * and stops at the first rename that fails.
 */
#include "Engine/Storage/DamagedDatabase.h"

#include <fmt/format.h>
#include <string_view>
#include <system_error>

namespace Engine {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

} // namespace

std::optional<std::filesystem::path> SetAsideDamagedDatabase(const std::filesystem::path& file) {
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::filesystem::path aside = WithSuffix(file, fmt::format(".corrupt-{}", attempt));
        if (std::filesystem::exists(aside, error)) {
            continue;
        }
        // A missing main file is no failure: its companions are still moved and the name is
        // returned.
        if (std::filesystem::exists(file, error)) {
            std::filesystem::rename(file, aside, error);
            if (error) {
                return std::nullopt;
            }
        }
        // SQLite pairs these files with a database by name, so "a.db-wal" becomes
        // "a.db.corrupt-1-wal"; under the old name it would be taken for the new file's log.
        for (const char* companion : {"-wal", "-shm"}) {
            const std::filesystem::path from = WithSuffix(file, companion);
            if (std::filesystem::exists(from, error)) {
                std::filesystem::rename(from, WithSuffix(aside, companion), error);
                if (error) {
                    return std::nullopt;
                }
            }
        }
        return aside;
    }
    // Names 1 to 999 are all taken.
    return std::nullopt;
}

} // namespace Engine
