#pragma once

#include <nlohmann/json.hpp>
#include <type_traits>

namespace Engine {

class JsonWriter;
class JsonReader;

// How one type becomes JSON and back. The standard codecs cover numbers, text, containers, math types
// and records; other modules specialise it for their own types:
//
//   template <> struct Engine::FieldCodec<AssetRef> {
//       static nlohmann::ordered_json Write(JsonWriter& writer, const AssetRef& value);
//       static void Read(JsonReader& reader, const nlohmann::ordered_json& json, AssetRef& value);
//   };
//
// Read fills `value` in place and reports a bad value with reader.Fail(...), which names the path.
template <class T>
struct FieldCodec {
    static_assert(!std::is_same_v<T, T>, "no FieldCodec for this type: give it a Fields member template or "
                                         "specialise Engine::FieldCodec");
};

// A plain record: it names its fields once, in key order, to any visitor.
//   template <class V> void Fields(V& v) { v("levelIndex", levelIndex); v("name", name); }
template <class T>
concept Record = std::is_class_v<T> && requires(T& record, JsonReader& reader) {
    record.Fields(reader);
};

} // namespace Engine
