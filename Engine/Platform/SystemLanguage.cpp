/*
 * Maps locale names and typed overrides to the engine's English language names. Detection asks the
 * lookup it is given for the locale variables in order and passes the first non-empty value to the
 * locale parser. An override is compared with the names themselves first and only then parsed as a
 * locale. Codes, regions and names are compared in lower case, so the case of the input doesn't
 * matter.
 */
#include "Engine/Platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Engine {
namespace {

// ISO 639-1 codes of the languages the engine names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> kLanguages{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},   {"cs", "Czech"},     {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},    {"de", "German"},    {"el", "Greek"},
    {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},
    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},    {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},   {"sh", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"es", "Spanish"},   {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"hi", "Hindi"},
}};

// Kept out of kLanguages because one code, "zh", leads to three names; this list lets an override
// give any of them directly.
constexpr std::array<std::string_view, 3> kChineseNames{"Chinese", "ChineseSimplified", "ChineseTraditional"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of non-ASCII text can be as plain char.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Chinese comes in two scripts; the region or an explicit script tells them apart.
std::string ChineseVariant(std::string_view rest) {
    // The text still starts with its separator, "_TW.UTF-8" for "zh_TW.UTF-8", and the region
    // patterns rely on that; a script may stand anywhere in it.
    const std::string lower = Lower(rest);
    const auto has = [&lower](std::string_view part) { return lower.find(part) != std::string::npos; };
    if (has("hant") || has("_tw") || has("_hk") || has("_mo") || has("-tw") || has("-hk") || has("-mo")) {
        return "ChineseTraditional";
    }
    if (has("hans") || has("_cn") || has("_sg") || has("-cn") || has("-sg")) {
        return "ChineseSimplified";
    }
    return "Chinese";
}

} // namespace

EnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a null, which getenv requires, hence the temporary string.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::string LanguageFromLocale(std::string_view locale) {
    const auto end = locale.find_first_of("_-.@");
    // Without a separator `end` is npos and substr takes the whole text; "pt_BR.UTF-8" is cut to
    // "pt".
    const std::string code = Lower(locale.substr(0, end));
    if (code.empty() || code == "c" || code == "posix") {
        return "English";
    }
    if (code == "zh") {
        return ChineseVariant(end == std::string_view::npos ? std::string_view{} : locale.substr(end));
    }
    for (const auto& [iso, name] : kLanguages) {
        if (iso == code) {
            return std::string(name);
        }
    }
    return "Unknown";
}

std::string DetectSystemLanguage(const EnvironmentLookup& environment) {
    for (const std::string_view variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment(variable);
        if (value && !value->empty()) {
            return LanguageFromLocale(*value);
        }
    }
    return "English";
}

std::optional<std::string> ParseLanguageOverride(std::string_view text) {
    // Names go first, since the locale parser knows only codes and would answer "Unknown" to
    // "japanese".
    const std::string lower = Lower(text);
    for (const auto& [iso, name] : kLanguages) {
        if (Lower(name) == lower) {
            return std::string(name);
        }
    }
    for (const auto name : kChineseNames) {
        if (Lower(name) == lower) {
            return std::string(name);
        }
    }
    std::string language = LanguageFromLocale(text);
    // The locale parser turns empty text into English, so an empty override has to be turned down
    // here.
    if (language == "Unknown" || text.empty()) {
        return std::nullopt;
    }
    return language;
}

} // namespace Engine
