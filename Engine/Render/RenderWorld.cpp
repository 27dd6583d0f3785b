/*
 * Keeps a scene's registered cameras, lights, environments and drawables and builds a frame's
 * render list from them. The lists hold plain pointers and own nothing, so an object has to be
 * removed before it is destroyed. A drawable remembers its slot in the list; removing it leaves a
 * null there, and the holes are closed before a frame walks the list. Meshes and textures are
 * loaded through the content roots, kept in maps and handed out as shared pointers, so users of
 * one name share one object.
 */
#include "Engine/Render/RenderWorld.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/ReserveGrowing.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/GltfMesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Registering twice has no effect, and the first registration keeps its place, which matters
// because the main camera and main light are chosen by list order.
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The length test has to come first: with a text shorter than the suffix the unsigned
    // subtraction would wrap to a huge offset.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

RenderWorld& RenderWorld::Of(Scene& scene) {
    if (auto* world = scene.FindService<RenderWorld>()) {
        return *world;
    }
    return scene.AddService(std::make_unique<RenderWorld>());
}

void RenderWorld::AddCamera(Camera& camera) {
    AddOnce(cameras_, camera);
}
void RenderWorld::RemoveCamera(Camera& camera) {
    std::erase(cameras_, &camera);
}
void RenderWorld::AddLight(Light& light) {
    AddOnce(lights_, light);
}
void RenderWorld::RemoveLight(Light& light) {
    std::erase(lights_, &light);
}
void RenderWorld::AddEnvironment(Environment& environment) {
    // Adding an environment again moves it to the back, which makes it the current one, as
    // environment() returns the last entry.
    std::erase(environments_, &environment);
    environments_.push_back(&environment);
}
void RenderWorld::RemoveEnvironment(Environment& environment) {
    std::erase(environments_, &environment);
}
void RenderWorld::AddDrawable(Drawable& drawable) {
    // The stored slot alone proves nothing, since it may be unset or refer to another list; the
    // drawable is registered only if the entry there points back to it.
    if (drawable.worldSlot_ < drawables_.size() && drawables_[drawable.worldSlot_] == &drawable) {
        return;
    }
    drawable.worldSlot_ = drawables_.size();
    drawables_.push_back(&drawable);
}
void RenderWorld::RemoveDrawable(Drawable& drawable) {
    const std::size_t slot = drawable.worldSlot_;
    if (slot >= drawables_.size() || drawables_[slot] != &drawable) {
        return;
    }
    // Leaving a null instead of erasing keeps the slots of the later drawables valid, so no other
    // object is touched here.
    drawables_[slot] = nullptr;
    drawable.worldSlot_ = Drawable::kUnlisted;
    // Compacting once half the list is holes keeps removal amortised constant without a frame.
    if (++drawableHoles_ * 2 > drawables_.size()) {
        CompactDrawables();
    }
}
void RenderWorld::CompactDrawables() {
    if (drawableHoles_ == 0) {
        return;
    }
    drawableHoles_ = 0;
    std::erase(drawables_, nullptr);
    // Entries behind a hole have moved forward, so each slot is written again; a stale one would
    // make RemoveDrawable ignore its drawable.
    for (std::size_t slot = 0; slot < drawables_.size(); ++slot) {
        drawables_[slot]->worldSlot_ = slot;
    }
}

Camera* RenderWorld::mainCamera() const {
    for (Camera* camera : cameras_) {
        if (camera->isMain() || camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

Light* RenderWorld::mainLight() const {
    return lights_.empty() ? nullptr : lights_.front();
}

glm::ivec2 RenderWorld::outputSize() const {
    return outputSizeSource_ ? glm::max(outputSizeSource_(), glm::ivec2(1)) : outputSize_;
}

std::shared_ptr<Mesh> RenderWorld::BuiltinMesh(PrimitiveType type) {
    // The lookup inserts an empty pointer for a new type, and the reference lets the assignment
    // below fill that same entry.
    std::shared_ptr<Mesh>& mesh = builtinMeshes_[type];
    if (!mesh) {
        mesh = std::make_shared<Mesh>(CreatePrimitive(type));
    }
    return mesh;
}

std::filesystem::path RenderWorld::ContentFile(const std::string& relative) const {
    for (const std::filesystem::path& root : contentRoots_) {
        // With an error code, a root that cannot be examined counts as not having the file, and
        // the search goes on to the next root.
        std::error_code error;
        if (std::filesystem::exists(root / relative, error)) {
            return root / relative;
        }
    }
    // Not found anywhere: the loader's error names the path under the main root.
    return contentRoots_.empty() ? std::filesystem::path(relative) : contentRoots_.front() / relative;
}

std::shared_ptr<Mesh> RenderWorld::LoadMesh(const std::string& name) {
    if (const auto type = ParsePrimitiveType(name)) {
        return BuiltinMesh(*type);
    }
    if (const auto found = loadedMeshes_.find(name); found != loadedMeshes_.end()) {
        return found->second;
    }
    if (!EndsWith(name, ".gltf") && !EndsWith(name, ".glb")) {
        lastError_ = "unknown mesh \"" + name + "\"";
        return nullptr;
    }
    std::optional<Mesh> mesh = LoadGltfMesh(ContentFile(name), &lastError_);
    if (!mesh) {
        return nullptr;
    }
    auto shared = std::make_shared<Mesh>(std::move(*mesh));
    // Only a successful load is remembered, so a mesh that failed is tried again at the next
    // request, unlike a texture.
    loadedMeshes_.emplace(name, shared);
    return shared;
}

std::shared_ptr<Texture2D> RenderWorld::LoadTexture(const std::string& path) {
    // The entry found may be null from an earlier failure; it is returned as it is, and lastError_
    // is not set again.
    if (const auto found = textures_.find(path); found != textures_.end()) {
        return found->second;
    }
    std::shared_ptr<Texture2D> texture = LoadTexture2D(ContentFile(path), &lastError_);
    // A failed path is remembered too, so a missing file is not read again every frame.
    textures_.emplace(path, texture);
    return texture;
}

void RenderWorld::ResolveTexture(Material& material) {
    if (!material.texture() && !material.texturePath().empty()) {
        material.SetTexture(LoadTexture(material.texturePath()));
    }
}

const std::shared_ptr<Texture2D>& RenderWorld::particleTexture() {
    if (!particleTexture_) {
        constexpr int kSize = 32;
        std::vector<std::uint8_t> pixels(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // The half samples pixel centres, so the dot is symmetric: x = 0 gives -0.96875
                // and x = 31 gives 0.96875.
                const glm::vec2 offset = (glm::vec2(x, y) + 0.5f) / (kSize * 0.5f) - 1.0f;
                const float falloff = std::clamp(1.0f - glm::length(offset), 0.0f, 1.0f);
                const std::size_t at = static_cast<std::size_t>(y * kSize + x) * 4;
                pixels[at] = pixels[at + 1] = pixels[at + 2] = 255;
                // A smoothstep curve flattens the fade at the centre and the rim: a falloff of 0.5
                // gives 255 * 0.25 * 2 = 127.5, stored as 128.
                pixels[at + 3] = static_cast<std::uint8_t>(
                    std::lround(255.0f * falloff * falloff * (3.0f - 2.0f * falloff)));
            }
        }
        particleTexture_ = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::Rgba8, std::move(pixels));
    }
    return particleTexture_;
}

RenderList RenderWorld::BuildRenderList(glm::ivec2 size) {
    RenderList list;
    BuildRenderList(size, list);
    return list;
}

void RenderWorld::BuildRenderList(glm::ivec2 size, RenderList& list) {
    // The item vector is moved out and back around the reset, so its capacity survives while all
    // other fields return to their defaults.
    std::vector<DrawItem> items = std::move(list.items);
    items.clear();
    list = RenderList{};
    list.items = std::move(items);
    list.ambientLight = ambientLight_;
    Camera* camera = mainCamera();
    if (camera == nullptr) {
        list.camera.aspect =
            static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
        return;
    }
    list.camera = camera->view(size);
    if (Light* light = mainLight()) {
        list.mainLight = light->view();
    }
    if (const Environment* environment = this->environment()) {
        list.environment = environment->view();
        list.ambientLight = environment->ambientLight();
        // An environment with zero intensity leaves the light's own colour and intensity alone,
        // and without a registered light there is nothing to override.
        if (list.mainLight && environment->lightIntensity() > 0.0f) {
            list.mainLight->color = environment->lightColor();
            list.mainLight->intensity = environment->lightIntensity();
        }
    }
    // The loop below dereferences every entry, so the holes must be closed first. Collect must not
    // register or remove drawables, as that would change the list being walked.
    CompactDrawables();
    ReserveWithRoom(list.items, drawables_.size());
    for (Drawable* drawable : drawables_) {
        drawable->Collect(list.camera, *this, list);
    }
}

} // namespace Engine
