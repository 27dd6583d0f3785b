/*
 * Holds the records that the JSON tests write and read, with one member for each kind of field
 * they exercise. Fields passes every member to a visitor under its key, and the defaulted
 * comparisons let a test check a whole record at once. FilledSample supplies known values for the
 * text comparisons.
 */
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace StorageTest {

// Has no codec of its own here, so it is stored as its number; the signed 8-bit base makes 128 out
// of range.
enum class Quality : std::int8_t { Low = -1, Medium = 0, High = 2 };

struct Item {
    std::string name;
    std::int32_t count = 0;
    std::optional<float> weight;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("count", count);
        v("weight", weight);
    }
    bool operator==(const Item&) const = default;
};

// Field names deliberately out of alphabetical order, so key order can only come from Fields.
struct Sample {
    std::int32_t levelIndex = 0;
    bool enabled = true;
    float ratio = 0;
    double total = 0;
    std::string title;
    std::vector<std::string> tags;
    std::optional<std::string> note;
    Item main;
    std::vector<Item> items;
    std::array<std::int32_t, 3> grid{};
    glm::vec3 position{0};
    glm::vec2 offset{0};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1, 0, 0, 0};
    Quality quality = Quality::Medium;
    std::int8_t small = 0;
    std::uint64_t big = 0;
    // Elements of vector<bool> are proxies, not bool references, so reading code written for
    // ordinary vectors may not fit.
    std::vector<bool> flags;

    // A new member must be listed here as well as declared: equality would compare it, but the
    // JSON would not carry it.
    template <class V>
    void Fields(V& v) {
        v("levelIndex", levelIndex);
        v("enabled", enabled);
        v("ratio", ratio);
        v("total", total);
        v("title", title);
        v("tags", tags);
        v("note", note);
        v("main", main);
        v("items", items);
        v("grid", grid);
        v("position", position);
        v("offset", offset);
        v("rotation", rotation);
        v("quality", quality);
        v("small", small);
        v("big", big);
        v("flags", flags);
    }
    bool operator==(const Sample&) const = default;
};

// These values are spelled out again in the expected text of the key-order test, so change both
// together.
inline Sample FilledSample() {
    Sample sample;
    sample.levelIndex = 7;
    sample.enabled = false;
    sample.ratio = 0.1f;
    sample.total = 1234.5678901234;
    // The quotes need escaping in JSON, and the last three bytes are one UTF-8 character that must
    // pass through unescaped.
    sample.title = "Tarn \"wick\" \xE6\xB9\x96";
    sample.tags = {"b_2", "a_1"};
    sample.note = std::nullopt;
    sample.main = {"rope", 3, 2.5f};
    sample.items = {{"hook", 1, std::nullopt}, {"jet", -2, 0.3f}};
    sample.grid = {1, -2, 3};
    sample.position = {1.5f, -0.25f, 100.0f};
    sample.offset = {0.7f, 1.0f / 3.0f};
    // In w, x, y, z order, so y is the negative one.
    sample.rotation = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    sample.quality = Quality::High;
    sample.small = -128;
    sample.big = 18446744073709551615ULL;
    sample.flags = {true, false};
    return sample;
}

} // namespace StorageTest
