/*
 * Turns a loaded template into live objects in a scene. Prepare parses the JSON text and returns a
 * function that later runs the parser with the Resources and wraps the result in a Template. Build
 * then walks that flat data twice: first it makes the objects and components in index order, then
 * it reads the component fields. During the second pass a BuildContext answers the reader's
 * requests for objects and resources from what was resolved at load. Build leaves the template
 * unchanged, so one template can be built many times.
 */
#include "Engine/Assets/Template.h"

#include "Engine/Assets/ComponentRegistry.h"
#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/TemplateParser.h"
#include "Engine/Core/Scene.h"
#include "Engine/Storage/Json.h"

#include <fmt/format.h>
#include <vector>

namespace Engine {
namespace {

// Resolves the references of one instance, against the objects just made. Paths were checked and
// resolved at load; here they only index the new objects.
class BuildContext final : public ContentReadContext {
public:
    // Both arguments are held by reference, so they must outlive the context, and `objects` must
    // be filled before a reference is resolved.
    BuildContext(const TemplateData& data, const std::vector<GameObject*>& objects)
        : data_(data), objects_(objects) {}

    // Must come before the component's fields are read: ResolveObject looks paths up in this
    // component's own list, and the same path can name another object for a component of another
    // nested template.
    void SetComponent(const TemplateData::Component& component) { component_ = &component; }

    GameObject* ResolveObject(JsonReader& reader, const std::string& path, const ReferenceTarget&) override {
        for (const auto& reference : component_->references) {
            if (reference.path == path) {
                // A path used by two fields may be recorded twice, but both records hold the same
                // index, so the first match is enough.
                return objects_[static_cast<std::size_t>(reference.object)];
            }
        }
        reader.Fail(fmt::format("reference \"{}\" was not resolved at load", path));
    }

    std::shared_ptr<const void> ResolveAsset(JsonReader& reader, const std::string& path,
                                             std::type_index type) override {
        for (const auto& held : data_.assets) {
            if (held.type == type && held.path == path) {
                return held.asset;
            }
        }
        reader.Fail(fmt::format("resource \"{}\" was not loaded with the template", path));
    }

private:
    const TemplateData& data_;
    const std::vector<GameObject*>& objects_;
    const TemplateData::Component* component_ = nullptr;
};

} // namespace

Template::Template(std::string resourcePath, std::filesystem::path file, TemplateData data)
    : resourcePath_(std::move(resourcePath)), file_(std::move(file)), data_(std::move(data)) {}

GameObject& Template::Build(Scene& scene, Transform* parent) const {
    // Scene::Instantiate opens one too; this keeps a direct Build from waking half-read components.
    Scene::ConstructionScope construction(scene);

    std::vector<GameObject*> objects(data_.objects.size());
    std::vector<Component*> components(data_.components.size());
    for (std::size_t i = 0; i < data_.objects.size(); ++i) {
        const TemplateData::Object& spec = data_.objects[i];
        // Pre-order guarantees that the parent's slot is already filled here. With parents -1, 0,
        // 1, the third object hangs under objects[1], made one step before.
        Transform* under =
            spec.parent < 0 ? parent : &objects[static_cast<std::size_t>(spec.parent)]->transform();
        GameObject& object = scene.CreateGameObject(spec.name, under);
        object.SetTag(spec.tag);
        object.SetLayer(spec.layer);
        Transform& transform = object.transform();
        transform.SetLocalPosition(spec.position);
        transform.SetLocalRotation(spec.rotation);
        transform.SetLocalScale(spec.scale);
        if (!spec.active) {
            object.SetActive(false);
        }
        object.ReserveComponents(spec.componentCount);
        for (std::uint32_t c = spec.firstComponent; c < spec.firstComponent + spec.componentCount; ++c) {
            const TemplateData::Component& componentSpec = data_.components[c];
            Component& component = componentSpec.type->AddTo(object);
            if (componentSpec.enabled) {
                // The cast holds because the parser rejects an `enabled` key on a type that is not
                // a behaviour.
                static_cast<Behaviour&>(component).SetEnabled(*componentSpec.enabled);
            }
            components[c] = &component;
        }
        objects[i] = &object;
    }

    // Fields last, so that references may point at any object or component of the new tree.
    // The fields were checked whole at load; an instance reads only those a fresh component lacks.
    BuildContext context(data_, objects);
    // instanceFields leaves out whatever equals the fresh value, so a missing field is normal here
    // and must keep what the component already has.
    JsonReader reader(MissingField::KeepDefault, &context);
    try {
        for (std::size_t c = 0; c < components.size(); ++c) {
            context.SetComponent(data_.components[c]);
            data_.components[c].type->ReadFields(*components[c], reader, data_.components[c].instanceFields);
        }
    } catch (const ContentError& error) {
        // The root is at index 0 and the rest of the tree hangs below it, so destroying it removes
        // the half-read instance before the error leaves.
        scene.DestroyImmediate(*objects.front());
        throw ContentFileError(file_, error.path(), error.message());
    }
    return *objects.front();
}

AssetFinish Template::Prepare(const AssetSource& source) {
    // Shared, so that copying the returned function does not copy the document. The parser keeps
    // pointers into the document while it runs, and this capture keeps it alive for that time.
    auto document = std::make_shared<const nlohmann::ordered_json>(ParseJson(source.ReadText()));
    return [document, source](Resources& resources) -> std::shared_ptr<const void> {
        return std::make_shared<const Template>(source.resourcePath, source.file,
                                                ParseTemplate(resources, source.resourcePath, *document));
    };
}

} // namespace Engine
