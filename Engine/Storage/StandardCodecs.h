/*
 * Maps common C++ types to and from JSON, with one FieldCodec specialization per kind of type.
 * Scalars check the JSON's kind, and its range where the type is narrower, before they assign.
 * Containers, optionals and enumerations hand their inner values back to the reader or writer, so
 * nested types are built up from their parts. A mismatch goes to the reader's Fail calls, and the
 * code after such a call relies on it not returning.
 */
#pragma once

#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

namespace CodecDetail {

// An integral JSON number: a value that fits int64, or one above that range as uint64.
using WholeNumber = std::variant<std::int64_t, std::uint64_t>;
// Accepts integer numbers and floating numbers without a fraction; anything else fails.
WholeNumber ReadWholeNumber(JsonReader& reader, const nlohmann::ordered_json& json);

// Finite numbers as JSON numbers; NaN and the infinities, which JSON has no number for, as the texts
// "NaN", "Infinity" and "-Infinity" so that a stray non-finite value still reads back.
nlohmann::ordered_json WriteFloating(double value);
// Takes any JSON number, integers included, or exactly one of the three texts WriteFloating
// produces; other strings fail as a wrong type.
double ReadFloating(JsonReader& reader, const nlohmann::ordered_json& json);
// Reads as ReadFloating does, then refuses finite values too large for a float instead of letting
// them become infinity.
float ReadSingle(JsonReader& reader, const nlohmann::ordered_json& json);
// Plain widening would turn 0.1f into 0.10000000149011612, which is what the file would then show.
double SingleToStored(float value);

// Character types count as integral in C++, so they have to be named to be kept out. signed char
// and unsigned char are not listed, so std::int8_t and std::uint8_t still count as integers.
template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

} // namespace CodecDetail

// bool has its own codec below. The exclusions also match std::in_range, which does not compile
// for bool or character types.
template <class T>
concept JsonInteger = std::integral<T> && !std::same_as<T, bool> && !CodecDetail::CharacterType<T>;

template <>
struct FieldCodec<bool> {
    static nlohmann::ordered_json Write(JsonWriter&, bool value) { return value; }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, bool& value) {
        // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
        if (!json.is_boolean()) {
            reader.FailType(json, "boolean");
        }
        value = json.get<bool>();
    }
};

template <JsonInteger T>
struct FieldCodec<T> {
    static nlohmann::ordered_json Write(JsonWriter&, T value) {
        // Widening by signedness keeps every value intact: the largest uint64 would come out as -1
        // if it went through int64.
        if constexpr (std::is_signed_v<T>) {
            return static_cast<std::int64_t>(value);
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, T& value) {
        std::visit(
            [&](auto number) {
                // std::in_range compares by mathematical value, whatever the signs of the two
                // types. For std::uint8_t, 300 and -1 both fail, while a plain comparison could
                // first convert -1 to a huge unsigned number. The cast below is therefore exact.
                if (!std::in_range<T>(number)) {
                    reader.Fail(fmt::format("{} is out of range for a {}-bit {} integer", number,
                                            sizeof(T) * 8, std::is_signed_v<T> ? "signed" : "unsigned"));
                }
                value = static_cast<T>(number);
            },
            CodecDetail::ReadWholeNumber(reader, json));
    }
};

template <>
struct FieldCodec<float> {
    // Through the float's shortest text: 0.1f is stored as 0.1.
    static nlohmann::ordered_json Write(JsonWriter&, float value) {
        return CodecDetail::WriteFloating(CodecDetail::SingleToStored(value));
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, float& value) {
        value = CodecDetail::ReadSingle(reader, json);
    }
};

template <>
struct FieldCodec<double> {
    static nlohmann::ordered_json Write(JsonWriter&, double value) {
        return CodecDetail::WriteFloating(value);
    }
    // Whole JSON numbers are accepted as well; beyond 2^53 they may round to the nearest double.
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, double& value) {
        value = CodecDetail::ReadFloating(reader, json);
    }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::ordered_json Write(JsonWriter&, const std::string& value) { return value; }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, std::string& value) {
        if (!json.is_string()) {
            reader.FailType(json, "string");
        }
        value = json.get_ref<const std::string&>();
    }
};

// Enumerations as their underlying integer. A module that wants names instead specialises
// FieldCodec for its enumeration.
template <class T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static nlohmann::ordered_json Write(JsonWriter& writer, T value) {
        return writer.Write(static_cast<Underlying>(value));
    }
    // The range check is that of the underlying type only. With enumerators 0 to 2, a stored 7 is
    // still accepted, so code that switches on the value must allow for numbers without a name.
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, T& value) {
        Underlying number{};
        reader.Read(json, number);
        value = static_cast<T>(number);
    }
};

template <class T, class Allocator>
struct FieldCodec<std::vector<T, Allocator>> {
    static nlohmann::ordered_json Write(JsonWriter& writer, const std::vector<T, Allocator>& values) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The scope needs a name: as a discarded temporary it would end before the element is
            // written.
            auto scope = writer.EnterIndex(i);
            // The cast gives the writer a real T even for std::vector<bool>, whose elements are
            // packed bits and not bool objects.
            array.push_back(writer.Write(static_cast<const T&>(values[i])));
        }
        return array;
    }
    // Elements start from their own defaults, not from whatever the vector held before.
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json,
                     std::vector<T, Allocator>& values) {
        if (!json.is_array()) {
            reader.FailType(json, "array");
        }
        // The elements are gathered aside and moved in at the end, so a failure part-way leaves
        // the caller's vector as it was.
        std::vector<T, Allocator> result;
        result.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            T element{};
            reader.Read(json[i], element);
            result.push_back(std::move(element));
        }
        values = std::move(result);
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static nlohmann::ordered_json Write(JsonWriter& writer, const std::array<T, N>& values) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < N; ++i) {
            auto scope = writer.EnterIndex(i);
            array.push_back(writer.Write(values[i]));
        }
        return array;
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, std::array<T, N>& values) {
        if (!json.is_array()) {
            reader.FailType(json, "array");
        }
        // The length must match exactly: two or four elements for a std::array of three fail
        // before any element is touched.
        if (json.size() != N) {
            reader.Fail(fmt::format("expected {} elements, found {}", N, json.size()));
        }
        for (std::size_t i = 0; i < N; ++i) {
            auto scope = reader.EnterIndex(i);
            // Unlike the vector, elements are read in place over their current values, so a
            // failure at index 2 leaves indexes 0 and 1 already replaced.
            reader.Read(json[i], values[i]);
        }
    }
};

// Absent is null.
template <class T>
struct FieldCodec<std::optional<T>> {
    static nlohmann::ordered_json Write(JsonWriter& writer, const std::optional<T>& value) {
        // An inner value that itself writes null reads back as an empty optional, so a set
        // optional holding an empty one does not survive the round trip.
        return value ? writer.Write(*value) : nlohmann::ordered_json(nullptr);
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, std::optional<T>& value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        // A value already present is read over in place; an empty optional first gets a default T
        // to read into.
        if (!value) {
            value.emplace();
        }
        reader.Read(json, *value);
    }
};

// Lets records be used wherever another codec passes on an inner value, such as the elements of a
// vector.
template <Record R>
struct FieldCodec<R> {
    static nlohmann::ordered_json Write(JsonWriter& writer, const R& record) {
        return writer.WriteRecord(record);
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, R& record) {
        reader.ReadRecord(json, record);
    }
};

} // namespace Engine
