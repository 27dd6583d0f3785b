/*
 * Turns reference fields into JSON text and back, leaving the meaning of that text to a context
 * carried by the reader or writer. JSON null stands for an empty field in both directions and
 * needs no context; other values must be strings, which Read hands to a ContentReadContext to
 * resolve. The two types differ in writing: an asset is named again through a ContentWriteContext,
 * while a set object reference is refused.
 */
#pragma once

// Codecs of the content-only field types: references to objects of the same template instance
// (`Ref<T>`) and references to other resources (`std::shared_ptr<const T>`), both written as text.

#include "Engine/Assets/ContentContext.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

// `Ref<T>` as the path of its target inside the template ("Hero/Hand_L", "." for the root) or null.
template <class T>
requires std::derived_from<T, Object>
struct FieldCodec<Ref<T>> {
    static ReferenceTarget Target() {
        // Object, GameObject, Transform and the bases of Transform take whatever object the path
        // names, so no test goes along. For other types the dynamic_cast also accepts components
        // derived from T. The lambda captures nothing because `accepts` is a plain function
        // pointer.
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object> ||
                      std::is_base_of_v<T, Transform>) {
            return {typeid(T), nullptr};
        } else {
            return {typeid(T),
                    [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }};
        }
    }

    static nlohmann::ordered_json Write(JsonWriter& writer, const Ref<T>& ref) {
        if (!ref) {
            return nullptr;
        }
        writer.Fail("a reference to a live object has no text outside its template");
    }

    static void Read(JsonReader& reader, const nlohmann::ordered_json& json, Ref<T>& ref) {
        if (json.is_null()) {
            ref.Reset();
            return;
        }
        if (!json.is_string()) {
            reader.FailType(json, "reference (a path text or null)");
        }
        auto* context = reader.contextAs<ContentReadContext>();
        if (context == nullptr) {
            reader.Fail("references to scene objects can only be read inside a template");
        }
        // Null comes back while a template is only being checked, so it empties the field instead
        // of counting as an error.
        GameObject* object = context->ResolveObject(reader, json.get_ref<const std::string&>(), Target());
        if (object == nullptr) {
            ref.Reset();
        } else if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            ref.Reset(object);
        } else {
            ref.Reset(object->GetComponent<T>());
        }
    }
};

// An asset field as the resource path of the asset, or null for none.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static nlohmann::ordered_json Write(JsonWriter& writer, const std::shared_ptr<const T>& asset) {
        if (asset == nullptr) {
            return nullptr;
        }
        const auto* context = writer.contextAs<ContentWriteContext>();
        if (context == nullptr) {
            writer.Fail("asset references can only be written with a content context");
        }
        // The conversion to shared_ptr<const void> keeps sharing the asset's ownership, so the
        // context can recognise the asset by its owner.
        const auto path = context->AssetPath(asset);
        if (!path) {
            writer.Fail("the asset was not loaded from a resource path");
        }
        return *path;
    }

    static void Read(JsonReader& reader, const nlohmann::ordered_json& json,
                     std::shared_ptr<const T>& asset) {
        if (json.is_null()) {
            asset.reset();
            return;
        }
        if (!json.is_string()) {
            reader.FailType(json, "resource path (a text or null)");
        }
        auto* context = reader.contextAs<ContentReadContext>();
        if (context == nullptr) {
            reader.Fail("asset references can only be read from content");
        }
        // The cast is unchecked. It relies on typeid(T) having been passed along, so the pointer
        // that comes back must have been made from a T.
        asset = std::static_pointer_cast<const T>(
            context->ResolveAsset(reader, json.get_ref<const std::string&>(), typeid(T)));
    }
};

} // namespace Engine
