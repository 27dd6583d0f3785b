/*
 * Gives glm vectors and quaternions their JSON form by having one Components function name the
 * fields for both directions. Write passes it a JsonWriter and Read a JsonReader, inside the
 * callback given to WriteObject or ReadObject, so the keys and their order cannot differ between
 * saving and loading.
 */
#pragma once

#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// Vectors as {"x":..,"y":..[,"z":..][,"w":..]}, read like a record with those fields.
template <glm::length_t L, class T, glm::qualifier Q>
struct FieldCodec<glm::vec<L, T, Q>> {
    // Vector is deduced as const when writing and as mutable when reading, which lets the same
    // body serve both.
    template <class Visitor, class Vector>
    static void Components(Visitor& visitor, Vector& vector) {
        // A glm vector has at most four components, so the index stays within the names; L = 2
        // visits "x" and "y" only.
        static constexpr std::array<const char*, 4> kNames{"x", "y", "z", "w"};
        for (glm::length_t i = 0; i < L; ++i) {
            visitor(kNames[static_cast<std::size_t>(i)], vector[i]);
        }
    }
    static nlohmann::ordered_json Write(JsonWriter& writer, const glm::vec<L, T, Q>& vector) {
        return writer.WriteObject([&vector](JsonWriter& fields) { Components(fields, vector); });
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, glm::vec<L, T, Q>& vector) {
        reader.ReadObject(json, [&vector](JsonReader& fields) { Components(fields, vector); });
    }
};

// Quaternions as {"x":..,"y":..,"z":..,"w":..}, w being the real part.
template <class T, glm::qualifier Q>
struct FieldCodec<glm::qua<T, Q>> {
    template <class Visitor, class Quaternion>
    static void Components(Visitor& visitor, Quaternion& quaternion) {
        // Members by name, not by index: glm can be configured to store w first or last, which
        // would change what an index means.
        visitor("x", quaternion.x);
        visitor("y", quaternion.y);
        visitor("z", quaternion.z);
        visitor("w", quaternion.w);
    }
    static nlohmann::ordered_json Write(JsonWriter& writer, const glm::qua<T, Q>& quaternion) {
        return writer.WriteObject([&quaternion](JsonWriter& fields) { Components(fields, quaternion); });
    }
    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, glm::qua<T, Q>& quaternion) {
        reader.ReadObject(json, [&quaternion](JsonReader& fields) { Components(fields, quaternion); });
    }
};

} // namespace Engine
