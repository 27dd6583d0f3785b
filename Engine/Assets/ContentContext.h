#pragma once

#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/SerializationContext.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace Engine {

class Component;
class GameObject;

// What a reference field wants of the object it names: any object (GameObject, Transform), or one
// carrying a component of a given type.
struct ReferenceTarget {
    std::type_index type;
    // Null when every object qualifies; otherwise whether a component of the object is of the type.
    bool (*accepts)(const Component& component) = nullptr;
};

// The reading context of content: it turns reference texts into scene objects (templates only) and
// resource paths into loaded assets. The codecs of `Ref<T>` and `std::shared_ptr<const T>` use it.
class ContentReadContext : public ReadContext {
public:
    // The object `path` names, or null while a template is being checked at load time (there are
    // no objects yet). Fails through `reader` when the path names nothing suitable.
    virtual GameObject* ResolveObject(JsonReader& reader, const std::string& path,
                                      const ReferenceTarget& target);
    // The asset of `type` at resource path `path`; fails through `reader` when there is none.
    virtual std::shared_ptr<const void> ResolveAsset(JsonReader& reader, const std::string& path,
                                                     std::type_index type);
};

// The writing counterpart: names loaded assets by their resource paths (defaults of asset fields).
class ContentWriteContext : public WriteContext {
public:
    virtual std::optional<std::string> AssetPath(const std::shared_ptr<const void>& asset) const = 0;
};

} // namespace Engine
