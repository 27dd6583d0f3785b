/*
 * Turns stored strings of the form prefix_group into text, bool or int answers. The readers share
 * one path: fetch the raw string by index, check and cut off the prefix, then convert what is
 * left. A missing list, a bad index, a foreign prefix or an unreadable value leads to a default
 * instead of an error. Overloads taking an entry by reference default to its first group, while
 * those taking a pointer use the caller's default, also for null.
 */
#include "HyperCasual/AbTests/AbTestValueList.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Velkor::HyperCasual {

namespace {
bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

std::optional<std::string> AbTestValueList::GetTestGroupRawValue(std::int32_t index) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (values_ == nullptr || index < 0 || static_cast<std::size_t>(index) >= values_->size()) {
        return std::nullopt;
    }
    return (*values_)[static_cast<std::size_t>(index)];
}

bool AbTestValueList::TryGetTestGroupStringValue(std::optional<std::string>& value, std::int32_t index,
                                                 std::string_view prefix) const {
    value.reset();
    const std::optional<std::string> raw = GetTestGroupRawValue(index);
    if (!raw) {
        return false;
    }
    const std::string_view text(*raw);
    // The underscore must follow the prefix directly: for prefix "Speed", "Speed_fast" gives
    // "fast", but "SpeedUp_fast" is refused. "Speed_" passes with an empty group.
    if (text.size() <= prefix.size() || !text.starts_with(prefix) || text[prefix.size()] != '_') {
        return false;
    }
    value = std::string(text.substr(prefix.size() + 1));
    return true;
}

bool AbTestValueList::HasTestGroupValue(const AbTestEntry& entry) const {
    std::optional<std::string> ignored;
    return TryGetTestGroupStringValue(ignored, entry.index, entry.prefix);
}

std::optional<std::string> AbTestValueList::GroupOrNone(std::int32_t index, std::string_view prefix) const {
    std::optional<std::string> value;
    // The result flag can be ignored, since a failed read leaves the value empty.
    TryGetTestGroupStringValue(value, index, prefix);
    return value;
}

std::string AbTestValueList::GetTestGroupStringValue(std::int32_t index, std::string_view prefix,
                                                     std::string defaultValue) const {
    return GroupOrNone(index, prefix).value_or(std::move(defaultValue));
}

std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry& entry) const {
    // The first group is fetched even when a stored one exists, so an entry without groups makes
    // at() throw.
    return GetTestGroupStringValue(entry.index, entry.prefix, entry.values.at(0));
}

std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry* entry,
                                                     std::string defaultValue) const {
    if (entry == nullptr) {
        return defaultValue;
    }
    return GetTestGroupStringValue(entry->index, entry->prefix, std::move(defaultValue));
}

bool AbTestValueList::GetTestGroupBoolValue(std::int32_t index, std::string_view prefix,
                                            bool defaultValue) const {
    return ToBool(GroupOrNone(index, prefix), defaultValue);
}

bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry& entry) const {
    // A missing group has already become the entry's first one, so false is reached for text that
    // is neither on nor off.
    return ToBool(GetTestGroupStringValue(entry), false);
}

bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const {
    if (entry == nullptr) {
        return defaultValue;
    }
    return GetTestGroupBoolValue(entry->index, entry->prefix, defaultValue);
}

std::int32_t AbTestValueList::GetTestGroupIntValue(std::int32_t index, std::string_view prefix,
                                                   std::int32_t defaultValue) const {
    return ToInt(GroupOrNone(index, prefix), defaultValue);
}

std::int32_t AbTestValueList::GetTestGroupIntValue(const AbTestEntry& entry) const {
    return ToInt(GetTestGroupStringValue(entry), 0);
}

std::int32_t AbTestValueList::GetTestGroupIntValue(const AbTestEntry* entry,
                                                   std::int32_t defaultValue) const {
    if (entry == nullptr) {
        return defaultValue;
    }
    return GetTestGroupIntValue(entry->index, entry->prefix, defaultValue);
}

// Letter case is ignored, so "ON" is true; other words, such as "yes", give the default.
bool AbTestValueList::ToBool(const std::optional<std::string>& value, bool defaultValue) {
    if (!value || value->empty()) {
        return defaultValue;
    }
    std::string lower = *value;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (lower == "on") {
        return true;
    }
    if (lower == "off") {
        return false;
    }
    return defaultValue;
}

std::int32_t AbTestValueList::ToInt(const std::optional<std::string>& value, std::int32_t defaultValue) {
    if (!value || value->empty()) {
        return defaultValue;
    }
    std::string_view text(*value);
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes a minus sign but no plus, so a single plus is removed by hand: " +5 " reads
    // as 5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return defaultValue; // "+-1" is not a number
        }
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Part of a number is not enough: "12px" stops before the end and gives the default, as does a
    // value outside 32 bits or text that was all white space.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return defaultValue;
    }
    return number;
}

} // namespace Velkor::HyperCasual
