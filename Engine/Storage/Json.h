#pragma once

// JSON of plain records: ToJson / FromJson and everything a codec needs.

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/GlmCodecs.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"
#include "Engine/Storage/SerializationContext.h"
#include "Engine/Storage/StandardCodecs.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine {

// The outcome of FromJson. On failure the target may be partly filled.
struct ReadResult {
    bool success = true;
    std::string path;  // JSON pointer of the value at fault ("" for the document or its syntax)
    std::string error; // the whole message, path included

    explicit operator bool() const { return success; }
    static ReadResult Failure(const ContentError& error);
};

template <class T>
nlohmann::ordered_json ToJsonValue(const T& value, WriteContext* context = nullptr) {
    JsonWriter writer(context);
    return writer.Write(value);
}

// Compact JSON text. Invalid UTF-8 in a string is replaced (U+FFFD) rather than failing the save.
std::string DumpJson(const nlohmann::ordered_json& json);

template <class T>
std::string ToJson(const T& value, WriteContext* context = nullptr) {
    return DumpJson(ToJsonValue(value, context));
}

template <class T>
ReadResult FromJsonValue(const nlohmann::ordered_json& json, T& value,
                         MissingField missingField = MissingField::KeepDefault,
                         ReadContext* context = nullptr) {
    try {
        JsonReader reader(missingField, context);
        reader.Read(json, value);
        return {};
    } catch (const ContentError& error) {
        return ReadResult::Failure(error);
    }
}

// Parses `text`; throws ContentError (path "") when it is not JSON, and at the deepest path when it
// nests deeper than kMaxJsonNesting levels.
nlohmann::ordered_json ParseJson(std::string_view text);

template <class T>
ReadResult FromJson(std::string_view text, T& value, MissingField missingField = MissingField::KeepDefault,
                    ReadContext* context = nullptr) {
    try {
        return FromJsonValue(ParseJson(text), value, missingField, context);
    } catch (const ContentError& error) {
        return ReadResult::Failure(error);
    }
}

} // namespace Engine
