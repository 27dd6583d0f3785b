/*
 * Keeps the level index under two keys and reads it through a chain of fallbacks. Read tries the
 * index as a number, then the copy, then the index's text as a number, and ends at 0. It changes
 * nothing in the store, so a damaged value stays there until the next Write sets both keys.
 */
#include "Game/StoredLevelIndex.h"

#include "Engine/Storage/PreferenceStore.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace Tarnwick {

namespace {
std::optional<std::int32_t> StoredInt(const Engine::PreferenceStore& preferences, std::string_view key) {
    const Engine::PreferenceValue* value = preferences.Find(key);
    const auto* number = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
    return number != nullptr ? std::optional<std::int32_t>(*number) : std::nullopt;
}

// All of `text` as a 32-bit whole number.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::int32_t value = 0;
    // from_chars stops at the first character it can't use, so the end is compared too: "12" is
    // accepted, while "12abc", " 12" and "+12" are refused. A number beyond 32 bits comes back as
    // an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() ? std::optional(value)
                                                                                     : std::nullopt;
}
} // namespace

std::int32_t StoredLevelIndex::Read(const Engine::PreferenceStore& preferences, Engine::Log& log) {
    const Engine::PreferenceValue* value = preferences.Find(key);
    if (value == nullptr) {
        if (const std::optional<std::int32_t> copy = StoredInt(preferences, copyKey)) {
            log.Warning(fmt::format("levelIndex is missing beside its copy; restored the copy, {}", *copy));
            return *copy;
        }
        return 0;
    }
    if (const auto* index = std::get_if<std::int32_t>(value)) {
        return *index;
    }
    // What is not a number must be text here; std::get throws for another kind.
    const std::string& text = std::get<std::string>(*value);
    // The copy outranks readable text: with "12" stored and a copy of 11, the result is 11.
    if (const std::optional<std::int32_t> copy = StoredInt(preferences, copyKey)) {
        log.Warning(fmt::format("levelIndex holds the text \"{}\", not a number; restored its copy, {}", text,
                                *copy));
        return *copy;
    }
    if (const std::optional<std::int32_t> number = WholeNumber(text)) {
        log.Warning(fmt::format("levelIndex holds the text \"{}\", not a number, and no copy; read it as {}",
                                text, *number));
        return *number;
    }
    log.Error(
        fmt::format("levelIndex holds the text \"{}\", not a number, and no copy is left; starting at the "
                    "first level",
                    text));
    return 0;
}

void StoredLevelIndex::Write(Engine::PreferenceStore& preferences, std::int32_t index) {
    preferences.SetInt(key, index);
    preferences.SetInt(copyKey, index);
}

} // namespace Tarnwick
