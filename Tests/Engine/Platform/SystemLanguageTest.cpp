/*
 * Checks how a language name is found from a locale name, from environment variables and from an
 * override text. The environment is passed in as a lookup function, so the tests feed it from a
 * map and the machine's own locale has no effect.
 */
#include "Engine/Platform/SystemLanguage.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Engine {
namespace {

TEST(SystemLanguage, NamesTheLanguageOfALocale) {
    // The encoding after a dot and the modifier after an at sign do not change the result. For
    // Chinese the region or script picks the simplified or traditional form, and a bare "zh" stays
    // "Chinese".
    const std::map<std::string, std::string> cases{
        {"ja_JP.UTF-8", "Japanese"},
        {"en_US.UTF-8", "English"},
        {"de_DE@euro", "German"},
        {"fr", "French"},
        {"pt_BR.utf8", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
    }
}

TEST(SystemLanguage, MessagesLocaleFollowsPosixPrecedence) {
    using Env = std::map<std::string, std::string, std::less<>>;
    const auto detect = [](const Env& env) {
        return DetectSystemLanguage([&env](std::string_view name) -> std::optional<std::string> {
            // std::less<> lets the map be searched with a string_view without building a string.
            const auto found = env.find(name);
            if (found == env.end()) {
                return std::nullopt;
            }
            return found->second;
        });
    };
    EXPECT_EQ(detect({}), "English");
    EXPECT_EQ(detect({{"LANG", "ja_JP.UTF-8"}}), "Japanese");
    // Each case adds one stronger variable: LC_MESSAGES beats LANG, and LC_ALL beats both.
    EXPECT_EQ(detect({{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}), "French");
    EXPECT_EQ(detect({{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "zh_CN"}}),
              "ChineseSimplified");
    // An empty variable counts as unset.
    EXPECT_EQ(detect({{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}), "Japanese");
}

TEST(SystemLanguage, OverrideTakesNamesOrLocales) {
    // Names match in any letter case and come back in their standard spelling.
    EXPECT_EQ(ParseLanguageOverride("Japanese"), "Japanese");
    EXPECT_EQ(ParseLanguageOverride("japanese"), "Japanese");
    EXPECT_EQ(ParseLanguageOverride("chinesetraditional"), "ChineseTraditional");
    EXPECT_EQ(ParseLanguageOverride("ja"), "Japanese");
    EXPECT_EQ(ParseLanguageOverride("zh_CN"), "ChineseSimplified");
    EXPECT_EQ(ParseLanguageOverride("en"), "English");
    // Unlike an unknown locale, which gives "Unknown", an override that is not recognised gives no
    // value.
    EXPECT_FALSE(ParseLanguageOverride("klingon").has_value());
    EXPECT_FALSE(ParseLanguageOverride("").has_value());
}

} // namespace
} // namespace Engine
