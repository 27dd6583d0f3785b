/*
 * Checks how a level index is kept in a preference store under two keys, the index and its copy.
 * The first test puts a stored state straight into an in-memory store, reads it through
 * StoredLevelIndex::Read, and compares both the number returned and the severities logged. The
 * second goes the other way, writing through Write and looking at the two keys directly. A new
 * store and log are built for each state, so nothing carries over between cases.
 */
#include "Engine/Storage/PreferenceStore.h"
#include "Game/StoredLevelIndex.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace {

using Tarnwick::StoredLevelIndex;

// An empty optional means the key is not written at all, which is a different state from a key
// holding unreadable text.
struct Stored {
    std::optional<Engine::PreferenceValue> index;
    std::optional<Engine::PreferenceValue> copy;
};

// What a start reads from each stored state, and the one line it logs (none when nothing is wrong).
TEST(StoredLevelIndex, ADamagedIndexComesBackFromItsCopyAndIsLogged) {
    // The rows fix an order of preference. Text "7" beside copy 6 reads 6, so the copy wins even
    // over text that would parse; text "-3" is parsed only because no copy exists.
    const struct {
        const char* state;
        Stored stored;
        std::int32_t read;
        std::optional<Engine::LogType> logged;
    } cases[] = {
        {"a fresh install", {}, 0, std::nullopt},
        {"an index", {7, 7}, 7, std::nullopt},
        {"an index from before the copy", {7, std::nullopt}, 7, std::nullopt},
        {"a text beside the copy", {std::string("7"), 6}, 6, Engine::LogType::Warning},
        {"an unreadable text beside the copy", {std::string("\x01x"), 12}, 12, Engine::LogType::Warning},
        {"the index lost, the copy left", {std::nullopt, 9}, 9, Engine::LogType::Warning},
        {"a whole number as text, no copy", {std::string("-3"), std::nullopt}, -3, Engine::LogType::Warning},
        {"texts in both", {std::string("seven"), std::string("six")}, 0, Engine::LogType::Error},
    };
    for (const auto& c : cases) {
        Engine::PreferenceStore preferences = Engine::PreferenceStore::InMemory();
        // The setter follows the type held, so a string row really leaves text where a number
        // belongs. A value that is neither an int32 nor a string would throw from std::get.
        const auto set = [&preferences](std::string_view key,
                                        const std::optional<Engine::PreferenceValue>& value) {
            if (!value) {
                return;
            }
            if (const auto* number = std::get_if<std::int32_t>(&*value)) {
                preferences.SetInt(key, *number);
            } else {
                preferences.SetString(key, std::get<std::string>(*value));
            }
        };
        set(StoredLevelIndex::key, c.stored.index);
        set(StoredLevelIndex::copyKey, c.stored.copy);

        Engine::Log log(
            std::make_shared<spdlog::logger>("index", std::make_shared<spdlog::sinks::null_sink_mt>()));
        std::vector<Engine::LogType> lines;
        log.AddListener([&lines](const std::string&, const std::string&, Engine::LogType type) {
            lines.push_back(type);
        });
        EXPECT_EQ(StoredLevelIndex::Read(preferences, log), c.read) << c.state;
        // Comparing the whole list also catches a second line: a Warning followed by an Error
        // would fail, as would a line for a healthy state.
        EXPECT_EQ(lines, c.logged ? std::vector{*c.logged} : std::vector<Engine::LogType>{}) << c.state;
    }
}

TEST(StoredLevelIndex, WritesTheIndexAndItsCopy) {
    Engine::PreferenceStore preferences = Engine::PreferenceStore::InMemory();
    StoredLevelIndex::Write(preferences, 41);
    EXPECT_EQ(preferences.GetInt(StoredLevelIndex::key), 41);
    EXPECT_EQ(preferences.GetInt(StoredLevelIndex::copyKey), 41);
}

} // namespace
