#pragma once

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture2D.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

// How a surface looks: a colour (its alpha fades transparent surfaces), an optional texture that the
// colour multiplies, and two switches. Opaque surfaces ignore alpha; transparent ones are drawn after
// all opaque ones, back to front, blended over what is behind them and without casting shadows.
// Unlit surfaces show their colour as it is (particles, trails, overlays in the world).
//
// A material is a value: renderers share one through a shared_ptr until someone asks for the
// renderer's own instance, which is a copy (see MeshRenderer::material()).
class Material {
public:
    Material() = default;
    explicit Material(Color color) : color_(color) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // The texture drawn under the colour; none draws the plain colour. Setting a path makes the
    // renderer load that file (relative to its content root) at the next frame.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    const std::string& texturePath() const { return texturePath_; }
    void SetTexturePath(std::string path) {
        texturePath_ = std::move(path);
        texture_.reset();
    }

    // Room for a name and a texture path of `length` characters each: a material that takes copies
    // of others (a renderer's instance) then copies their text into storage it has.
    void ReserveText(std::size_t length) {
        name_.reserve(length);
        texturePath_.reserve(length);
    }

    bool transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    bool unlit() const { return unlit_; }
    void SetUnlit(bool unlit) { unlit_ = unlit; }

    template <class V>
    void Fields(V& v) {
        v("name", name_);
        v("color", color_);
        v("texture", texturePath_);
        v("transparent", transparent_);
        v("unlit", unlit_);
    }

private:
    std::string name_;
    Color color_{1.0f};
    std::string texturePath_;
    std::shared_ptr<Texture2D> texture_;
    bool transparent_ = false;
    bool unlit_ = false;
};

} // namespace Engine
