/*
 * Stores a text alignment as its name and reads it back by searching the same table, so both
 * directions share one order.
 */
#pragma once

#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"
#include "Engine/UI/TextLayout.h"

#include <array>
#include <string>
#include <string_view>

namespace Engine {

// Text alignment in content by name ("UpperLeft" ... "LowerRight").
template <>
struct FieldCodec<TextAnchor> {
    // Indexed by the enum's numeric value, so the order must follow TextAnchor's values: value 4
    // is written as "MiddleCenter".
    static constexpr std::array<std::string_view, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                            "LowerLeft",  "LowerCenter",  "LowerRight"};

    static nlohmann::ordered_json Write(JsonWriter&, TextAnchor value) {
        return std::string(kNames[static_cast<std::size_t>(value)]);
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, TextAnchor& value) {
        // The string reference taken below requires a JSON string, so other types go to FailType
        // first.
        if (!json.is_string()) {
            reader.FailType(json, "text alignment name");
        }
        const auto& name = json.get_ref<const std::string&>();
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // The match is exact, including case; an unknown name leaves `value` as it was and is
            // reported.
            if (kNames[i] == name) {
                value = static_cast<TextAnchor>(i);
                return;
            }
        }
        reader.Fail("unknown text alignment \"" + name + "\"");
    }
};

} // namespace Engine
