#pragma once

#include "Engine/Render/Color.h"
#include "Engine/Render/MeshPrimitives.h"
#include "Engine/Render/RenderList.h"
#include "Engine/Render/Texture2D.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;
class Camera;
class Light;
class Environment;
class Drawable;

// What the renderer walks each frame (a scene service): the cameras, lights and drawables that
// take part in the frame register here from OnEnable and leave in OnDisable. It also holds what they
// share: the output size screen positions refer to, the ambient light, built-in meshes and textures
// loaded by path.
class RenderWorld {
public:
    RenderWorld() = default;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The scene's world, created on first use.
    static RenderWorld& Of(Scene& scene);

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void AddEnvironment(Environment& environment);
    void RemoveEnvironment(Environment& environment);
    void AddDrawable(Drawable& drawable);
    void RemoveDrawable(Drawable& drawable);

    // The first registered camera tagged "MainCamera" or flagged as main; none without one.
    Camera* mainCamera() const;
    // The first registered light (the scene's one directional light); none without one.
    Light* mainLight() const;
    // The most recently enabled environment; none without one.
    Environment* environment() const { return environments_.empty() ? nullptr : environments_.back(); }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::size_t drawableCount() const { return drawables_.size() - drawableHoles_; }

    // The output resolution in pixels that screen positions refer to: from the size source when the
    // host set one (its Screen), else the size of the last frame drawn (1080 x 2400 before any).
    glm::ivec2 outputSize() const;
    void SetOutputSize(glm::ivec2 size) { outputSize_ = glm::max(size, glm::ivec2(1)); }
    void SetOutputSizeSource(std::function<glm::ivec2()> source) { outputSizeSource_ = std::move(source); }

    Color ambientLight() const { return ambientLight_; }
    void SetAmbientLight(Color color) { ambientLight_ = color; }

    // Where texture and model paths of content are found.
    // Meshes and textures are read from the first of these roots that has the file.
    const std::vector<std::filesystem::path>& contentRoots() const { return contentRoots_; }
    void SetContentRoot(std::filesystem::path root) { contentRoots_ = {std::move(root)}; }
    void SetContentRoots(std::vector<std::filesystem::path> roots) { contentRoots_ = std::move(roots); }

    // A built-in mesh shared by every filter that names it.
    std::shared_ptr<Mesh> BuiltinMesh(PrimitiveType type);
    // A built-in name ("Cube", ...) or a glTF/GLB path under the content root; none (and a warning
    // in `lastError()`) when it cannot be loaded. Loaded once per name.
    std::shared_ptr<Mesh> LoadMesh(const std::string& name);
    // A texture file under the content root, loaded once per path; none when it cannot be read.
    std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
    // Gives a material the texture its path names, when it has a path but no texture yet.
    void ResolveTexture(Material& material);
    // A soft white dot for particles without a texture of their own.
    const std::shared_ptr<Texture2D>& particleTexture();
    const std::string& lastError() const { return lastError_; }

    // The frame's 3D content as seen by the main camera, for an output of `size` pixels. Without a
    // camera the list has no items and the background of a default camera. An environment brings
    // its sky and fog and replaces the ambient light (and the main light's colour when it sets one).
    RenderList BuildRenderList(glm::ivec2 size);
    // The same into `list`, whose item storage is reused from frame to frame.
    void BuildRenderList(glm::ivec2 size, RenderList& list);

private:
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Environment*> environments_;
    std::vector<Drawable*> drawables_; // in order of registration; null where one left
    std::size_t drawableHoles_ = 0;
    // Closes the holes in one pass, keeping the drawing order.
    void CompactDrawables();
    glm::ivec2 outputSize_{1080, 2400};
    std::function<glm::ivec2()> outputSizeSource_;
    Color ambientLight_{0.35f, 0.38f, 0.45f, 1.0f};
    std::vector<std::filesystem::path> contentRoots_;

    std::filesystem::path ContentFile(const std::string& relative) const;
    std::map<PrimitiveType, std::shared_ptr<Mesh>> builtinMeshes_;
    std::map<std::string, std::shared_ptr<Mesh>> loadedMeshes_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::shared_ptr<Texture2D> particleTexture_;
    std::string lastError_;
};

} // namespace Engine
