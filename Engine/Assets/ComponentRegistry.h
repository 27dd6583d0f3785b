#pragma once

#include "Engine/Assets/ContentCodecs.h"
#include "Engine/Assets/FieldDefaults.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/GlmCodecs.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"
#include "Engine/Storage/StandardCodecs.h"

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

// One component type that content may name: how to add it to an object and how its fields read.
// Fields come from the component's `template <class V> void Fields(V& v)`; a type without one has
// no content fields.
class ComponentType {
public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isBehaviour() const { return isBehaviour_; }
    // A default-made instance, never part of a scene: the source of default field values and of
    // type checks on references.
    const Component& prototype() const { return *prototype_; }

    Component& AddTo(GameObject& object) const { return add_(object); }
    // A default-made instance outside any scene, for checking fields at load time.
    std::unique_ptr<Component> MakeDetached() const { return make_(); }
    void ReadFields(Component& component, JsonReader& reader, const nlohmann::ordered_json& fields) const {
        read_(component, reader, fields);
    }
    // Adds the fields `fields` leaves out, with their default values.
    void CompleteFields(nlohmann::ordered_json& fields, JsonWriter& writer) const {
        complete_(*prototype_, fields, writer);
    }
    // Every field of a freshly made instance, with its value.
    nlohmann::ordered_json FreshFields(JsonWriter& writer) const {
        const auto fresh = make_();
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        complete_(*fresh, fields, writer);
        return fields;
    }

private:
    friend class ComponentRegistry;
    ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    std::string name_;
    std::type_index type_;
    bool isBehaviour_ = false;
    std::unique_ptr<Component> prototype_;
    Component& (*add_)(GameObject&) = nullptr;
    std::unique_ptr<Component> (*make_)() = nullptr;
    void (*read_)(Component&, JsonReader&, const nlohmann::ordered_json&) = nullptr;
    void (*complete_)(Component&, nlohmann::ordered_json&, JsonWriter&) = nullptr;
};

// The component types that templates may name, by their type names. Each module and the game
// register theirs at start-up: `registry.Register<Goal>("Goal")`.
class ComponentRegistry {
public:
    template <class T>
    const ComponentType& Register(std::string typeName) {
        static_assert(std::derived_from<T, Component> && !std::same_as<T, Transform>,
                      "only components other than Transform can be registered");
        static_assert(std::default_initializable<T>, "a registered component needs a default constructor");
        auto entry = std::unique_ptr<ComponentType>(new ComponentType(std::move(typeName), typeid(T)));
        entry->isBehaviour_ = std::derived_from<T, Behaviour>;
        entry->prototype_ = std::make_unique<T>();
        entry->add_ = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
        entry->make_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        entry->read_ = [](Component& component, JsonReader& reader, const nlohmann::ordered_json& fields) {
            if constexpr (Record<T>) {
                reader.ReadRecord(fields, static_cast<T&>(component));
            } else {
                reader.ReadObject(fields, [](JsonReader&) {});
            }
        };
        entry->complete_ = [](Component& prototype, nlohmann::ordered_json& fields, JsonWriter& writer) {
            if constexpr (Record<T>) {
                FieldDefaults::Complete(fields, static_cast<T&>(prototype), writer);
            }
        };
        return Add(std::move(entry));
    }

    // Registers T unless it is registered already: module registration functions may run more than
    // once (each test's runtime, the game's start-up).
    template <class T>
    const ComponentType& RegisterOnce(std::string typeName) {
        const ComponentType* known = Find(typeid(T));
        return known != nullptr ? *known : Register<T>(std::move(typeName));
    }

    // Null when no type of that name is registered.
    const ComponentType* Find(std::string_view typeName) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered name of a type, or a readable stand-in for the engine's own object types.
    std::string NameOf(std::type_index type) const;

private:
    const ComponentType& Add(std::unique_ptr<ComponentType> entry);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, const ComponentType*> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

} // namespace Engine
