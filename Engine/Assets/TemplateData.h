#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class ComponentType;

// The pre-resolved form of a template, made once at load: objects in pre-order (a parent before its
// children), nested template instances already flattened in, every reference already resolved to an
// object index. Instantiating walks it once.
struct TemplateData {
    struct Object {
        std::string name;
        std::string tag = "Untagged";
        std::int32_t layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::int32_t parent = -1; // index into `objects`; -1 for the root
        std::vector<std::int32_t> children;
        std::uint32_t firstComponent = 0; // the object's components are contiguous in `components`
        std::uint32_t componentCount = 0;
    };

    struct Reference {
        std::string path;
        std::int32_t object; // index into `objects`
    };

    struct Component {
        const ComponentType* type = nullptr;
        std::optional<bool> enabled; // behaviours only; absent keeps the type's default
        std::int32_t scope = 0;      // the object its reference paths start from (its template's root)
        std::vector<Reference> references;
        // The fields whose values differ from a freshly made component's: all an instance needs to
        // read, the fresh component holding the rest already. The whole set was checked at load.
        nlohmann::ordered_json instanceFields;
    };

    struct Asset {
        std::type_index type;
        std::string path;
        std::shared_ptr<const void> asset;
    };

    std::vector<Object> objects;
    std::vector<Component> components;
    // Every resource the fields refer to, held so that it stays loaded while the template is.
    std::vector<Asset> assets;
};

} // namespace Engine
