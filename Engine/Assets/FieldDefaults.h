#pragma once

#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonWriter.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace FieldDefaultsDetail {
template <class T>
struct RecordElement {
    using Type = void;
};
template <Record R, class Allocator>
struct RecordElement<std::vector<R, Allocator>> {
    using Type = R;
};
template <Record R>
struct RecordElement<std::optional<R>> {
    using Type = R;
};
} // namespace FieldDefaultsDetail

// Content leaves defaults out: this visitor adds every field a record names but `object` lacks,
// with the value the record holds (its default), so that a strict read afterwards only fails on
// what is really wrong (unknown keys, wrong types, unresolved references). Nested records are
// completed field by field, also as elements of arrays and optionals (from a default-made element);
// other values, vectors of numbers included, are taken as written.
class FieldDefaults {
public:
    FieldDefaults(nlohmann::ordered_json& object, JsonWriter& writer) : object_(object), writer_(writer) {}

    template <Record R>
    static void Complete(nlohmann::ordered_json& object, R& defaults, JsonWriter& writer) {
        if (!object.is_object()) {
            return; // the strict read reports the type
        }
        FieldDefaults visitor(object, writer);
        defaults.Fields(visitor);
    }

    template <class T>
    void operator()(std::string_view name, T& field) {
        const std::string key(name);
        const auto found = object_.find(key);
        if (found == object_.end()) {
            auto scope = writer_.EnterKey(name);
            object_[key] = writer_.Write(static_cast<const T&>(field));
            return;
        }
        nlohmann::ordered_json& value = found.value();
        if constexpr (Record<T>) {
            Complete(value, field, writer_);
        } else if constexpr (!std::is_void_v<typename FieldDefaultsDetail::RecordElement<T>::Type>) {
            using Element = typename FieldDefaultsDetail::RecordElement<T>::Type;
            if (value.is_array()) {
                for (auto& element : value) {
                    Element defaults{};
                    Complete(element, defaults, writer_);
                }
            } else if (value.is_object()) {
                Element defaults{};
                Complete(value, defaults, writer_);
            }
        }
    }

private:
    nlohmann::ordered_json& object_;
    JsonWriter& writer_;
};

} // namespace Engine
