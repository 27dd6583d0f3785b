#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/Material.h"

#include <memory>
#include <utility>

namespace Engine {

// What every component that draws a surface has: the enabled flag (off: not drawn), shadow
// switches, and its material. `sharedMaterial()` is the material it was given, possibly shared with
// other renderers; `material()` is this renderer's own instance, copied from the shared one on first
// use, so changing it (a fade, a tint) touches no other renderer.
class SurfaceRenderer : public Behaviour, public Drawable {
public:
    SurfaceRenderer() : sharedMaterial_(std::make_shared<Material>()) {}

    Material& material();
    Material& sharedMaterial() const { return *sharedMaterial_; }
    const std::shared_ptr<Material>& sharedMaterialPtr() const { return sharedMaterial_; }
    // A null material is ignored. Drops this renderer's own instance.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Draws with the shared material again; the instance's storage is kept, and the next
    // `material()` copies the shared one into it afresh (an effect that comes and goes allocates
    // once).
    void DropMaterialInstance() { instanceInUse_ = false; }
    // For an effect that gives many renderers an instance in turn (a fade) and keeps the storage
    // between them: Lend moves `storage` in when the renderer has none of its own (the next
    // `material()` copies the shared one into it) and says whether it did; Take draws with the
    // shared material again and hands the storage back (none when there is none).
    bool LendMaterialInstance(std::shared_ptr<Material>& storage) {
        if (instance_ || !storage) {
            return false;
        }
        instance_ = std::move(storage);
        instanceInUse_ = false;
        return true;
    }
    std::shared_ptr<Material> TakeMaterialInstance() {
        instanceInUse_ = false;
        return std::move(instance_);
    }
    // The material drawn with: the instance once there is one, else the shared one.
    Material& drawnMaterial() const { return instanceInUse_ ? *instance_ : *sharedMaterial_; }
    bool hasMaterialInstance() const { return instanceInUse_; }

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    void OnEnable() override;
    void OnDisable() override;

    // Loads what its first frame on screen would load (meshes, textures, buffers), so that a renderer
    // that shows up only in play draws without loading anything then. Nothing by default.
    virtual void Preload() {}

protected:
    template <class V>
    void SurfaceFields(V& v) {
        bool isEnabled = enabled();
        v("enabled", isEnabled);
        SetEnabled(isEnabled);
        v("castShadows", castShadows_);
        v("receiveShadows", receiveShadows_);
        v("material", *sharedMaterial_);
    }

private:
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
    bool instanceInUse_ = false;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
};

} // namespace Engine
