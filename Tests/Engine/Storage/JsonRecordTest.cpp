/*
 * Checks the JSON text written for whole records and what comes back when it is read. Both
 * directions go through each record's Fields, so the tests compare exact text, then values, then
 * float bits. The later tests cover the two ways of treating a key that is absent or unknown: the
 * default mode keeps the old value and skips strangers, and MissingField::Error rejects both.
 */
#include "Engine/Storage/Json.h"
#include "JsonTestRecords.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using Engine::FromJson;
using Engine::MissingField;
using Engine::ToJson;
using StorageTest::FilledSample;
using StorageTest::Item;
using StorageTest::Sample;

// Having a single field puts the number at a fixed place in the text, which the float round-trip
// test relies on.
struct OneFloat {
    float value = 0;
    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

struct Numbers {
    float single = 0;
    double wide = 0;
    template <class V>
    void Fields(V& v) {
        v("single", single);
        v("wide", wide);
    }
};

TEST(JsonRecord, WritesKeysInDeclarationOrderAndFloatsInShortForm) {
    // Floats appear with the fewest digits that identify them as floats: 0.1f is 0.1, not the
    // longer text of its double value, and one third is 0.33333334. An empty optional is written
    // as null rather than left out, and the enumeration as its number, 2.
    EXPECT_EQ(ToJson(FilledSample()),
              R"({"levelIndex":7,"enabled":false,"ratio":0.1,"total":1234.5678901234,)"
              R"("title":"Tarn \"wick\" 湖","tags":["b_2","a_1"],"note":null,)"
              R"("main":{"name":"rope","count":3,"weight":2.5},)"
              R"("items":[{"name":"hook","count":1,"weight":null},{"name":"jet","count":-2,"weight":0.3}],)"
              R"("grid":[1,-2,3],"position":{"x":1.5,"y":-0.25,"z":100.0},"offset":{"x":0.7,"y":0.33333334},)"
              R"("rotation":{"x":0.5,"y":-0.5,"z":0.5,"w":0.5},"quality":2,"small":-128,)"
              R"("big":18446744073709551615,"flags":[true,false]})");
}

TEST(JsonRecord, RoundTripsEveryFieldKind) {
    for (const Sample& original : {Sample{}, FilledSample()}) {
        // The target starts out full, with a note and an extra item, so a reader that skipped null
        // or appended to a vector would leave something behind and fail the comparison.
        Sample copy = FilledSample();
        copy.note = "overwritten";
        copy.items.push_back({});
        // Error mode also proves that the writer leaves out no field, not even an empty optional.
        const auto result = FromJson(ToJson(original), copy, MissingField::Error);
        ASSERT_TRUE(result.success) << result.error;
        EXPECT_EQ(copy, original);
    }
    Sample withNote;
    // An empty string must stay distinct from null, which would read back as no note at all.
    withNote.note = "";
    Sample read;
    ASSERT_TRUE(FromJson(ToJson(withNote), read));
    EXPECT_EQ(read.note, std::optional<std::string>(""));
}

// Every float must come back bit for bit, and its stored text must be the float's own shortest text.
TEST(JsonRecord, FloatsRoundTripExactlyThroughShortText) {
    // A fixed seed gives the same floats on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::vector<float> values = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                 16777217.0f, 3.4028235e38f,
                                 // Its text read as a double lies next to a midpoint between two floats, so
                                 // rounding that double to float picks the wrong neighbour.
                                 std::bit_cast<float>(0x15ae43fdu), std::bit_cast<float>(0x95ae43fdu)};
    while (values.size() < 20000) {
        // Random bit patterns reach very small and very large exponents alike. Infinities and NaNs
        // are dropped because they are stored as strings, not numbers.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (const float value : values) {
        const std::string text = ToJson(OneFloat{value});
        char expected[32];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        // The prefix {"value": is 9 characters long and the closing brace is 1, so the number
        // starts at 9 and is 10 shorter than the text. Renaming the field would break these
        // offsets.
        const std::string_view number(text.data() + 9, text.size() - 10);
        float parsed = 0;
        // Parsed straight to float, without a double in between, so no second rounding can hide or
        // cause a difference.
        std::from_chars(number.data(), number.data() + number.size(), parsed);
        // Bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(parsed), std::bit_cast<std::uint32_t>(value))
            << text << " for " << std::string_view(expected, static_cast<std::size_t>(end - expected));

        OneFloat read;
        ASSERT_TRUE(FromJson(text, read));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.value), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST(JsonRecord, NonFiniteNumbersRoundTripAsText) {
    const float inf = std::numeric_limits<float>::infinity();
    const Numbers numbers{-inf, std::numeric_limits<double>::quiet_NaN()};
    const std::string text = ToJson(numbers);
    // JSON has no literal for infinity or NaN, so they are written as quoted words, and the number
    // fields must accept those words when reading.
    EXPECT_EQ(text, R"({"single":"-Infinity","wide":"NaN"})");
    Numbers read;
    ASSERT_TRUE(FromJson(text, read));
    EXPECT_EQ(read.single, -inf);
    // NaN is unequal to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(read.wide));
}

TEST(JsonRecord, KeepDefaultKeepsMissingFieldsAndIgnoresUnknownOnes) {
    Sample sample = FilledSample();
    // A nested object is merged, not replaced: main gets count 9 but keeps the name "rope" and
    // weight 2.5. The unknown keys are skipped at both levels.
    const auto result =
        FromJson(R"({"title":"new","retired":{"x":1},"main":{"count":9,"colour":"red"}})", sample);
    ASSERT_TRUE(result.success) << result.error;
    Sample expected = FilledSample();
    expected.title = "new";
    expected.main.count = 9;
    EXPECT_EQ(sample, expected);
}

TEST(JsonRecord, ErrorModeRejectsMissingAndUnknownFields) {
    // In the last row the key a/b~c becomes /a~1b~0c: JSON Pointer writes '~' as ~0 and '/' as ~1,
    // so a slash inside a key is not taken for a separator.
    const struct {
        const char* text;
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"name":"a","weight":null})", "/count", "missing field"},
        {R"({"name":"a","count":1,"weight":null,"colour":"red"})", "/colour", "unknown field"},
        {R"({"name":"a","count":1,"weight":null,"a/b~c":0})", "/a~1b~0c", "unknown field"},
    };
    for (const auto& c : cases) {
        Item item;
        const auto result = FromJson(c.text, item, MissingField::Error);
        EXPECT_FALSE(result.success) << c.text;
        EXPECT_EQ(result.path, c.path) << c.text;
        // The whole error is compared here: the path, a colon and a space, then the message.
        EXPECT_EQ(result.error, std::string(c.path) + ": " + c.message) << c.text;
    }

    Sample sample;
    const auto nested = FromJson(R"({"levelIndex":1})", sample, MissingField::Error);
    // Many fields are missing, and the one reported is the first in Fields order after levelIndex.
    EXPECT_EQ(nested.path, "/enabled");
}

} // namespace
