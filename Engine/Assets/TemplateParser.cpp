/*
 * Turns a template's JSON document into the flat TemplateData that instances are built from.
 * Parsing goes depth first: ParseObject appends an object, its components and then its children,
 * while an entry with a "template" key goes to ParseInstance, which copies in the data of another
 * loaded template. Components written in this file are also queued in own_. Once the tree is
 * complete, Check reads each queued component into a detached instance, which resolves its
 * references, collects its resources and leaves in instanceFields just the values that differ from
 * a fresh component.
 */
#include "Engine/Assets/TemplateParser.h"

#include "Engine/Assets/ComponentRegistry.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Storage/GlmCodecs.h"
#include "Engine/Storage/JsonReader.h"
#include "Engine/Storage/JsonWriter.h"
#include "Engine/Storage/StandardCodecs.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace Engine {
namespace {

// A value taken as it is, to be read further by hand.
struct RawJson {
    // Points into the document, which must outlive it. Null means that the key was absent.
    const nlohmann::ordered_json* value = nullptr;
};

} // namespace

// The unnamed namespace is closed around this because a specialization has to be declared in a
// namespace that encloses its primary template. It must also come before the first read of a
// RawJson.
template <>
struct FieldCodec<RawJson> {
    static void Read(JsonReader&, const nlohmann::ordered_json& json, RawJson& raw) { raw.value = &json; }
};

namespace {

constexpr std::int32_t kLayerCount = 32;

// The keys an object and a nested instance share; all optional.
struct ObjectKeys {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    // Kept raw because it has two accepted forms, a name or an index; rotation likewise may be a
    // quaternion or angles.
    RawJson layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    RawJson rotation;
    std::optional<glm::vec3> scale;
    RawJson components;
    RawJson children;
    std::optional<std::string> templatePath;
};

// Tests for the key first, because the parser's readers are made with MissingField::Error. An
// absent key leaves the field as it was.
template <class T>
void ReadIfPresent(JsonReader& reader, const nlohmann::ordered_json& object, const char* key, T& field) {
    if (object.contains(key)) {
        reader(key, field);
    }
}

// More specialized than the overload above, so optionals come here. An absent key leaves the
// optional empty, which lets a nested instance tell "not given" from a value that happens to equal
// the default.
template <class T>
void ReadIfPresent(JsonReader& reader, const nlohmann::ordered_json& object, const char* key,
                   std::optional<T>& field) {
    if (object.contains(key)) {
        reader(key, field.emplace());
    }
}

// "Props/Lamp" gives "Lamp"; a path without a slash is returned whole.
std::string LastSegment(const std::string& resourcePath) {
    const auto slash = resourcePath.rfind('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

// The product applies right to left: a vector is turned about Z first, then X, then Y. Changing
// the order changes how existing files look. For example (0, 90, 0) is a quarter turn about Y and
// carries +Z to +X.
glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

// Equal as content: the same kinds of value throughout and numbers with the same bits, so that 0 and
// -0, or 1 and 1.0, count as different.
bool SameContent(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    using Kind = nlohmann::ordered_json::value_t;
    // The size test also lets the loops below walk `b` in step with `a` without checking its end.
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    switch (a.type()) {
    case Kind::number_float: {
        // JSON numbers are never NaN: equal with the same sign is the same bits.
        const double x = a.get<double>();
        const double y = b.get<double>();
        // 0.0 == -0.0 is true, so the sign is compared as well; otherwise a written -0.0 would be
        // dropped in favour of a fresh 0.0.
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case Kind::object:
        // Entries are compared in order, so the same keys in another order count as different.
        // That errs on the harmless side: the field is merely read again by the instance.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key() || !SameContent(x.value(), y.value())) {
                return false;
            }
        }
        return true;
    case Kind::array:
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameContent(a[i], b[i])) {
                return false;
            }
        }
        return true;
    default:
        return a == b;
    }
}

class Parser {
public:
    Parser(Resources& resources, std::string resourcePath)
        : resources_(resources), resourcePath_(std::move(resourcePath)), writeContext_(resources) {}

    TemplateData Parse(const nlohmann::ordered_json& document) {
        JsonReader reader(MissingField::Error);
        ParseObject(reader, document, -1);
        // Waits for the whole tree, since a reference may name an object written later in the
        // file. Components copied from nested templates are not in this list; they were checked
        // when their own template loaded.
        for (const auto& pending : own_) {
            Check(pending);
        }
        // Moves the result out, so a parser is good for one call.
        return std::move(data_);
    }

private:
    // A component of this file (not of a nested template), to be checked once the tree is complete.
    // Its whole field set lives only here, for the check: instances need only the changed fields.
    struct OwnComponent {
        // Position in data_.components. An index stays valid while that vector grows, where a
        // pointer would not.
        std::uint32_t index;
        std::string fieldsPath;
        nlohmann::ordered_json fields; // completed with the defaults of omitted fields
    };

    // Resolves references against the finished tree and records what they name; makes no objects.
    class CheckContext final : public ResourceReadContext {
    public:
        CheckContext(Parser& parser, TemplateData::Component& component)
            : ResourceReadContext(parser.resources_), parser_(parser), component_(component) {}

        GameObject* ResolveObject(JsonReader& reader, const std::string& path,
                                  const ReferenceTarget& target) override {
            // The search starts at the component's scope, the root of its template, and not at the
            // object that carries the component.
            const std::int32_t object = parser_.FindObject(reader, component_.scope, path);
            parser_.CheckTarget(reader, object, path, target);
            component_.references.push_back({path, object});
            // No object exists yet, so the detached component gets null; the recorded index is the
            // real result, which BuildContext turns into a pointer for each instance.
            return nullptr;
        }

        std::shared_ptr<const void> ResolveAsset(JsonReader& reader, const std::string& path,
                                                 std::type_index type) override {
            auto asset = ResourceReadContext::ResolveAsset(reader, path, type);
            // Recorded under the same type and path that BuildContext searches by, so an instance
            // finds the resource without loading it.
            parser_.HoldAsset({type, path, asset});
            return asset;
        }

    private:
        Parser& parser_;
        TemplateData::Component& component_;
    };

    ObjectKeys ReadKeys(JsonReader& reader, const nlohmann::ordered_json& json) {
        ObjectKeys keys;
        reader.ReadObject(json, [&](JsonReader& fields) {
            ReadIfPresent(fields, json, "template", keys.templatePath);
            ReadIfPresent(fields, json, "name", keys.name);
            ReadIfPresent(fields, json, "tag", keys.tag);
            ReadIfPresent(fields, json, "layer", keys.layer);
            ReadIfPresent(fields, json, "active", keys.active);
            ReadIfPresent(fields, json, "position", keys.position);
            ReadIfPresent(fields, json, "rotation", keys.rotation);
            ReadIfPresent(fields, json, "scale", keys.scale);
            ReadIfPresent(fields, json, "components", keys.components);
            ReadIfPresent(fields, json, "children", keys.children);
        });
        return keys;
    }

    // Appends the object and its subtree in pre-order; `parent` is an index already in
    // data_.objects, or -1 for the root. `reader` carries the path for error messages, which the
    // EnterKey and EnterIndex scopes extend for as long as they live.
    void ParseObject(JsonReader& reader, const nlohmann::ordered_json& json, std::int32_t parent) {
        const ObjectKeys keys = ReadKeys(reader, json);
        if (keys.templatePath) {
            ParseInstance(reader, keys, parent);
            return;
        }
        const auto index = static_cast<std::int32_t>(data_.objects.size());
        TemplateData::Object object;
        object.name = keys.name.value_or(parent < 0 ? LastSegment(resourcePath_) : "GameObject");
        object.parent = parent;
        // The object's components start where the list ends now. They are parsed before the
        // children, which keeps them contiguous.
        object.firstComponent = static_cast<std::uint32_t>(data_.components.size());
        data_.objects.push_back(std::move(object));
        if (parent >= 0) {
            data_.objects[static_cast<std::size_t>(parent)].children.push_back(index);
        }
        ApplyPlacement(reader, keys, index);

        if (keys.components.value != nullptr) {
            auto scope = reader.EnterKey("components");
            const auto& list = *keys.components.value;
            if (!list.is_array()) {
                reader.FailType(list, "array");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto element = reader.EnterIndex(i);
                ParseComponent(reader, list[i]);
            }
        }
        // Counted before the children are parsed, or their components would be included. If the
        // list held 4 components before this object and 6 now, firstComponent is 4 and the count
        // is 2.
        data_.objects[static_cast<std::size_t>(index)].componentCount =
            static_cast<std::uint32_t>(data_.components.size()) -
            data_.objects[static_cast<std::size_t>(index)].firstComponent;

        if (keys.children.value != nullptr) {
            auto scope = reader.EnterKey("children");
            const auto& list = *keys.children.value;
            if (!list.is_array()) {
                reader.FailType(list, "array");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto element = reader.EnterIndex(i);
                ParseObject(reader, list[i], index);
            }
        }
    }

    void ParseInstance(JsonReader& reader, const ObjectKeys& keys, std::int32_t parent) {
        const std::pair<const char*, RawJson> additions[] = {{"components", keys.components},
                                                             {"children", keys.children}};
        // Refused before the nested template is loaded, so such a file fails at once with the path
        // of the offending key.
        for (const auto& [key, raw] : additions) {
            if (raw.value != nullptr) {
                auto scope = reader.EnterKey(key);
                reader.Fail("a template instance cannot add components or children");
            }
        }
        std::shared_ptr<const Template> nested;
        {
            auto scope = reader.EnterKey("template");
            try {
                nested = resources_.Load<Template>(*keys.templatePath);
            } catch (const ContentFileError& error) {
                // This error already names the nested file, so it is passed on with the including
                // file and place added. The handler stands before the one for ContentError, which
                // reports the failure as one of this file.
                throw error.With(fmt::format("included by \"{}\" at {}", resourcePath_, reader.path()));
            } catch (const ContentError& error) {
                reader.Fail(error.message());
            }
            if (nested == nullptr) {
                reader.Fail(fmt::format("no template \"{}\"", *keys.templatePath));
            }
        }
        const std::int32_t root = Flatten(nested->data(), parent);
        // The rename cannot break references inside the nested template, as they are already
        // indexes. References from this file do see the new name, because they are resolved after
        // parsing.
        if (keys.name) {
            data_.objects[static_cast<std::size_t>(root)].name = *keys.name;
        }
        ApplyPlacement(reader, keys, root);
    }

    // Copies another template's objects in as the subtree under `parent`; returns its root's index.
    std::int32_t Flatten(const TemplateData& nested, std::int32_t parent) {
        // Both offsets are taken before anything is appended. With 3 objects and 5 components
        // present, the nested root lands at index 3, a nested parent 0 becomes 3, and a
        // firstComponent of 2 becomes 7.
        const auto objectOffset = static_cast<std::int32_t>(data_.objects.size());
        const auto componentOffset = static_cast<std::uint32_t>(data_.components.size());
        // Copied by value, because the nested template is shared and const and other instances of
        // it need its own indexes unchanged.
        for (TemplateData::Object object : nested.objects) {
            object.parent = object.parent < 0 ? parent : object.parent + objectOffset;
            for (auto& child : object.children) {
                child += objectOffset;
            }
            object.firstComponent += componentOffset;
            data_.objects.push_back(std::move(object));
        }
        if (parent >= 0) {
            data_.objects[static_cast<std::size_t>(parent)].children.push_back(objectOffset);
        }
        for (TemplateData::Component component : nested.components) {
            // Moves the scope to the root of this copy, so that two instances of one template each
            // refer to their own objects.
            component.scope += objectOffset;
            for (auto& reference : component.references) {
                reference.object += objectOffset;
            }
            data_.components.push_back(std::move(component));
        }
        for (const auto& asset : nested.assets) {
            HoldAsset(asset);
        }
        return objectOffset;
    }

    void ApplyPlacement(JsonReader& reader, const ObjectKeys& keys, std::int32_t index) {
        TemplateData::Object& object = data_.objects[static_cast<std::size_t>(index)];
        // Keys that were not given leave the object alone: a new object keeps the defaults of
        // TemplateData::Object, and a nested instance keeps what its template set on the root.
        if (keys.tag) {
            object.tag = *keys.tag;
        }
        if (keys.layer.value != nullptr) {
            auto scope = reader.EnterKey("layer");
            object.layer = ReadLayer(reader, *keys.layer.value);
        }
        if (keys.active) {
            object.active = *keys.active;
        }
        if (keys.position) {
            object.position = *keys.position;
        }
        if (keys.rotation.value != nullptr) {
            auto scope = reader.EnterKey("rotation");
            object.rotation = ReadRotation(reader, *keys.rotation.value);
        }
        if (keys.scale) {
            object.scale = *keys.scale;
        }
    }

    // Accepts a layer name, looked up through the resources, or an index from 0 to 31; 32 and -1
    // fail.
    std::int32_t ReadLayer(JsonReader& reader, const nlohmann::ordered_json& json) const {
        if (json.is_string()) {
            const auto& name = json.get_ref<const std::string&>();
            const auto layer = resources_.ResolveLayer(name);
            if (!layer) {
                reader.Fail(fmt::format("unknown layer \"{}\"", name));
            }
            return *layer;
        }
        if (!json.is_number()) {
            reader.FailType(json, "layer name or index");
        }
        std::int32_t layer = 0;
        reader.Read(json, layer);
        if (layer < 0 || layer >= kLayerCount) {
            reader.Fail(fmt::format("layer {} is outside 0-{}", layer, kLayerCount - 1));
        }
        return layer;
    }

    static glm::quat ReadRotation(JsonReader& reader, const nlohmann::ordered_json& json) {
        // The "w" key alone decides the form: with it the value is a quaternion, without it three
        // angles in degrees.
        if (json.is_object() && json.contains("w")) {
            glm::quat rotation{};
            reader.Read(json, rotation);
            if (glm::length(rotation) == 0.0f) {
                reader.Fail("a rotation quaternion cannot be zero");
            }
            // Brought to unit length, so a file may give an unscaled quaternion: w 2 with zero x,
            // y and z becomes w 1. A zero quaternion has no direction to keep, hence the check
            // before this.
            return glm::normalize(rotation);
        }
        glm::vec3 degrees{};
        reader.Read(json, degrees);
        return EulerDegrees(degrees);
    }

    void ParseComponent(JsonReader& reader, const nlohmann::ordered_json& json) {
        std::string typeName;
        std::optional<bool> enabled;
        RawJson fields;
        reader.ReadObject(json, [&](JsonReader& keys) {
            keys("type", typeName);
            ReadIfPresent(keys, json, "enabled", enabled);
            ReadIfPresent(keys, json, "fields", fields);
        });
        const ComponentType* type = resources_.components().Find(typeName);
        if (type == nullptr) {
            auto scope = reader.EnterKey("type");
            reader.Fail(fmt::format("unknown component type \"{}\"", typeName));
        }
        if (enabled && !type->isBehaviour()) {
            auto scope = reader.EnterKey("enabled");
            reader.Fail(fmt::format("{} is not a behaviour and has no enabled flag", typeName));
        }
        // Stays open to the end of the function, so that the path saved in own_ below ends at the
        // component's fields.
        auto fieldsScope = reader.EnterKey("fields");
        // A copy, because the defaults are written into it and the document is const. A component
        // without "fields" starts from an empty object and gets its defaults the same way.
        nlohmann::ordered_json completed =
            fields.value != nullptr ? *fields.value : nlohmann::ordered_json::object();
        if (!completed.is_object()) {
            reader.FailType(completed, "object");
        }
        JsonWriter writer(&writeContext_);
        try {
            type->CompleteFields(completed, writer);
        } catch (const ContentError& error) {
            throw ContentError(reader.path() + error.path(),
                               "the default value cannot be written: " + error.message());
        }
        // Must come before the push below: the current size is the index that the new component is
        // about to take.
        own_.push_back(
            {static_cast<std::uint32_t>(data_.components.size()), reader.path(), std::move(completed)});
        // Scope 0 is this file's root, which is always the first object. The references and
        // instanceFields stay empty until Check fills them.
        data_.components.push_back({type, enabled, 0, {}, {}});
    }

    // The entries of `fields` that a fresh component of the type does not hold already.
    nlohmann::ordered_json ChangedFields(const ComponentType& type, const nlohmann::ordered_json& fields,
                                         JsonWriter& writer) {
        // Fresh values are written once per type and kept for the rest of the parse, so many
        // components of one type share the cost.
        auto known = freshFields_.find(&type);
        if (known == freshFields_.end()) {
            known = freshFields_.emplace(&type, type.FreshFields(writer)).first;
        }
        const nlohmann::ordered_json& fresh = known->second;
        nlohmann::ordered_json changed = nlohmann::ordered_json::object();
        for (const auto& [key, value] : fields.items()) {
            const auto held = fresh.find(key);
            // Works on whole top-level entries: fields {a: 1, b: 2} against fresh {a: 1, b: 3}
            // give {b: 2}, and an object or array that differs in one element is kept entire. An
            // entry unknown to the fresh set is kept too.
            if (held == fresh.end() || !SameContent(value, *held)) {
                changed[key] = value;
            }
        }
        return changed;
    }

    // Reads the fields once into a detached instance: every type, reference and resource is checked
    // and the references are resolved for the instances to come. Then keeps what instances read. Made
    // here, after the whole file was parsed, these copies lie together in memory; made while parsing,
    // they lay among the document's nodes, and instancing a large template waited on the cache.
    void Check(const OwnComponent& pending) {
        // The reference stays valid through the check, since data_.components no longer grows once
        // parsing is done.
        TemplateData::Component& component = data_.components[pending.index];
        CheckContext context(*this, component);
        JsonReader reader(MissingField::Error, &context);
        const auto detached = component.type->MakeDetached();
        try {
            // Reads the completed set, so omitted fields are checked through their defaults as
            // well, and MissingField::Error does not trip over them.
            component.type->ReadFields(*detached, reader, pending.fields);
        } catch (const ContentFileError&) {
            // Already tied to a file of its own, so this component's path must not be put in front
            // of it.
            throw;
        } catch (const ContentError& error) {
            // This reader started at the fields object, so its path is relative; the saved path
            // makes it complete within the document.
            throw ContentError(pending.fieldsPath + error.path(), error.message());
        }
        JsonWriter writer(&writeContext_);
        component.instanceFields = ChangedFields(*component.type, pending.fields, writer);
    }

    // Walks down from `scope` by child names and returns an object index. "Arm/Hand" looks for
    // "Arm" among the children of the scope and then for "Hand" among the children of that one.
    // The scope object itself is written ".", as its own name is never matched.
    std::int32_t FindObject(JsonReader& reader, std::int32_t scope, const std::string& path) const {
        if (path == ".") {
            return scope;
        }
        if (path.empty()) {
            reader.Fail("an empty reference; use null for none");
        }
        std::int32_t at = scope;
        std::string_view rest = path;
        while (true) {
            const auto slash = rest.find('/');
            // Without a further slash, find gives npos and substr takes the rest. "A//B", "/A" and
            // "A/" all reach an empty name here and fail.
            const std::string_view name = rest.substr(0, slash);
            if (name.empty()) {
                reader.Fail(
                    fmt::format("malformed reference \"{}\": names are joined by single \"/\"", path));
            }
            // The loop runs on after a match to notice a second sibling of the same name; equal
            // names in different branches are no conflict.
            std::int32_t found = -1;
            for (const std::int32_t child : data_.objects[static_cast<std::size_t>(at)].children) {
                if (data_.objects[static_cast<std::size_t>(child)].name == name) {
                    if (found >= 0) {
                        reader.Fail(
                            fmt::format("ambiguous reference \"{}\": more than one \"{}\"", path, name));
                    }
                    found = child;
                }
            }
            if (found < 0) {
                reader.Fail(fmt::format("unresolved reference \"{}\": no object \"{}\" under \"{}\"", path,
                                        name, data_.objects[static_cast<std::size_t>(at)].name));
            }
            at = found;
            if (slash == std::string_view::npos) {
                return at;
            }
            rest.remove_prefix(slash + 1);
        }
    }

    // Checks that the object can satisfy the field. A target without an `accepts` function takes
    // any object; otherwise one suitable component is enough. The test runs on each type's
    // prototype, because no real components exist at load.
    void CheckTarget(JsonReader& reader, std::int32_t index, const std::string& path,
                     const ReferenceTarget& target) const {
        if (target.accepts == nullptr) {
            return;
        }
        const TemplateData::Object& object = data_.objects[static_cast<std::size_t>(index)];
        for (std::uint32_t i = 0; i < object.componentCount; ++i) {
            if (target.accepts(data_.components[object.firstComponent + i].type->prototype())) {
                return;
            }
        }
        reader.Fail(fmt::format("unresolved reference \"{}\": the object has no {} component", path,
                                resources_.components().NameOf(target.type)));
    }

    // Keeps one entry for each pair of type and path, so a resource shared by several components
    // or nested templates is held once. The same path under another type is a separate entry.
    void HoldAsset(TemplateData::Asset asset) {
        for (const auto& held : data_.assets) {
            if (held.type == asset.type && held.path == asset.path) {
                return;
            }
        }
        data_.assets.push_back(std::move(asset));
    }

    Resources& resources_;
    std::string resourcePath_;
    ResourceWriteContext writeContext_;
    std::unordered_map<const ComponentType*, nlohmann::ordered_json> freshFields_;
    TemplateData data_;
    std::vector<OwnComponent> own_;
};

} // namespace

TemplateData ParseTemplate(Resources& resources, const std::string& resourcePath,
                           const nlohmann::ordered_json& document) {
    // A new parser for each call, so no fresh values or queued components carry over between
    // templates.
    return Parser(resources, resourcePath).Parse(document);
}

} // namespace Engine
