/*
 * Feeds broken, mismatched and out-of-range JSON to FromJson and checks that it fails with a path
 * and a message instead of filling in a default. The second half adds types of its own: Rig hands
 * its members to a visitor, and the FieldCodec specialisations turn Handle and Side into text and
 * back. Reading a Handle also needs a HandleTable, which the caller passes to FromJson and the
 * codec fetches back from the reader. The specialisations stand between two unnamed namespaces
 * because they must be declared in a namespace that encloses Engine, and before the first use that
 * would instantiate them.
 */
#include "Engine/Storage/Json.h"
#include "JsonTestRecords.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Engine::FromJson;
using Engine::MissingField;
using StorageTest::Sample;

TEST(JsonErrors, MismatchesNameThePathAndNeverDefault) {
    // An empty path means the text failed as a whole, before a field could be blamed. Several rows
    // sit one step past a limit: 2147483648 is 2^31, and -129 and 128 lie just outside the 8-bit
    // range. 1e39 fits a double but not a float, so it is reported at /ratio, while 1e999 does not
    // even fit a double and counts as invalid JSON.
    const struct {
        const char* text;
        const char* path;
        const char* message;
    } cases[] = {
        {"[1]", "", "expected object, found array"},
        {"{", "", "invalid JSON"},
        {R"({"ratio":1e999})", "", "invalid JSON"}, // past a double: once escaped as the parser's own error
        {R"({"levelIndex":"5"})", "/levelIndex", "expected integer, found string"},
        {R"({"levelIndex":2147483648})", "/levelIndex",
         "2147483648 is out of range for a 32-bit signed integer"},
        {R"({"small":-129})", "/small", "out of range for a 8-bit signed integer"},
        {R"({"big":-1})", "/big", "out of range for a 64-bit unsigned integer"},
        {R"({"items":[{"name":"a"},{"count":1.5}]})", "/items/1/count", "expected integer, found 1.5"},
        {R"({"enabled":1})", "/enabled", "expected boolean, found number"},
        {R"({"ratio":1e39})", "/ratio", "out of range for a 32-bit float"},
        {R"({"ratio":"fast"})", "/ratio", "expected number, found string"},
        {R"({"title":null})", "/title", "expected string, found null"},
        {R"({"tags":"x"})", "/tags", "expected array, found string"},
        {R"({"tags":["a",2]})", "/tags/1", "expected string, found number"},
        {R"({"main":[]})", "/main", "expected object, found array"},
        {R"({"main":{"weight":true}})", "/main/weight", "expected number, found boolean"},
        {R"({"grid":[1,2]})", "/grid", "expected 3 elements, found 2"},
        {R"({"position":{"x":1,"y":null}})", "/position/y", "expected number, found null"},
        {R"({"quality":128})", "/quality", "out of range for a 8-bit signed integer"},
    };
    for (const auto& c : cases) {
        Sample sample;
        const auto result = FromJson(c.text, sample);
        EXPECT_FALSE(result.success) << c.text;
        EXPECT_EQ(result.path, c.path) << c.text;
        // Searched for as a substring, because some rows leave out the offending value that the
        // full message may start with.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.text << " -> " << result.error;
        // With a start position of 0, rfind can match only at the front, so this checks that the
        // error text begins with the path.
        EXPECT_EQ(result.error.rfind(c.path, 0), 0u) << result.error;
    }
}

TEST(JsonErrors, IntegralFloatsReadAsIntegers) {
    Sample sample;
    // 1e19 is above the signed 64-bit maximum (about 9.22e18) but below the unsigned one (about
    // 1.84e19), so a detour through a signed integer would lose it.
    ASSERT_TRUE(FromJson(R"({"levelIndex":12.0,"big":1e19})", sample));
    EXPECT_EQ(sample.levelIndex, 12);
    EXPECT_EQ(sample.big, 10000000000000000000ULL);
}

// A module's own type: a handle written as "#<id>" and resolved through the reader's context.
struct Handle {
    int id = -1;
    bool operator==(const Handle&) const = default;
};

// Deriving from ReadContext lets a pointer to the table travel as the last argument of FromJson.
struct HandleTable : Engine::ReadContext {
    // Keys carry the leading '#', since the codec looks up the whole JSON string: "#a", not "a".
    std::map<std::string, int> ids;
};

enum class Side { Left, Right };

struct Rig {
    Handle target;
    std::vector<Handle> extras;
    Side side = Side::Left;

    // One template serves both directions: the visitor gets each key with a reference to its
    // member. The order of the calls is the order of the keys in the written text.
    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("extras", extras);
        v("side", side);
    }
};

} // namespace

template <>
struct Engine::FieldCodec<Handle> {
    static nlohmann::ordered_json Write(JsonWriter&, const Handle& handle) {
        // Writing never consults the table: id 4 becomes "#4" whatever names a reader may know.
        return "#" + std::to_string(handle.id);
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, Handle& handle) {
        // Neither this check nor the two below is followed by a return, so the code counts on
        // FailType and Fail not coming back. The lines after them use the table and the found
        // entry directly.
        if (!json.is_string()) {
            reader.FailType(json, "handle");
        }
        const auto* table = reader.contextAs<HandleTable>();
        if (table == nullptr) {
            reader.Fail("handles need a handle table");
        }
        const auto found = table->ids.find(json.get<std::string>());
        if (found == table->ids.end()) {
            reader.Fail("unknown handle " + json.get<std::string>());
        }
        handle.id = found->second;
    }
};

// A full specialisation takes precedence over the enumeration default.
template <>
struct Engine::FieldCodec<Side> {
    static nlohmann::ordered_json Write(JsonWriter&, Side side) {
        return side == Side::Left ? "left" : "right";
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, Side& side) {
        // A value of another JSON type, such as a number, equals neither string, so this one test
        // covers both wrong type and wrong text.
        if (json != "left" && json != "right") {
            reader.Fail("expected \"left\" or \"right\"");
        }
        side = json == "left" ? Side::Left : Side::Right;
    }
};

namespace {

TEST(JsonErrors, ModuleCodecsUseTheContextAndReportPaths) {
    Rig rig{{4}, {{1}, {2}}, Side::Right};
    EXPECT_EQ(Engine::ToJson(rig), R"({"target":"#4","extras":["#1","#2"],"side":"right"})");

    HandleTable table;
    table.ids = {{"#a", 10}, {"#b", 11}};
    Rig read;
    auto result =
        FromJson(R"({"target":"#a","extras":["#b","#a"],"side":"right"})", read, MissingField::Error, &table);
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_EQ(read.target, Handle{10});
    EXPECT_EQ(read.extras, (std::vector<Handle>{{11}, {10}}));
    EXPECT_EQ(read.side, Side::Right);

    // The codec passes only "unknown handle #c"; the reader puts "/extras/1" in front, from the
    // field and the element it was reading.
    result =
        FromJson(R"({"target":"#a","extras":["#b","#c"],"side":"left"})", read, MissingField::Error, &table);
    EXPECT_EQ(result.error, "/extras/1: unknown handle #c");
    // No context is passed here, so the first handle in field order, target, already fails.
    result = FromJson(R"({"target":"#a","extras":[],"side":"left"})", read, MissingField::Error);
    EXPECT_EQ(result.error, "/target: handles need a handle table");
}

} // namespace
