#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Reads one environment variable; none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
EnvironmentLookup ProcessEnvironment();

// The language of a POSIX locale name ("ja_JP.UTF-8" -> "Japanese", "zh_CN" -> "ChineseSimplified",
// "zh_TW" -> "ChineseTraditional", bare "zh" -> "Chinese", "C"/"POSIX" -> "English"); "Unknown" for a
// language the engine has no name for.
std::string LanguageFromLocale(std::string_view locale);

// The user's language from the locale the messages would be shown in: LC_ALL, then LC_MESSAGES,
// then LANG (the first one set and not empty). English when none is set.
std::string DetectSystemLanguage(const EnvironmentLookup& environment);

// A language override as given on the command line: a language name in any case ("japanese") or a
// locale ("ja_JP"). None for text that is neither.
std::optional<std::string> ParseLanguageOverride(std::string_view text);

} // namespace Engine
