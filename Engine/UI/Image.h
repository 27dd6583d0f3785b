#pragma once

#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Graphic.h"

#include <memory>
#include <string>

namespace Engine {

// A rectangle of plain colour, or a sprite texture tinted by the colour. Its uniform scale is its
// transform's scale.
class Image final : public Graphic {
public:
    Image() : Graphic(Color(1.0f), true) {}

    const std::shared_ptr<const Texture2D>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Texture2D> sprite) {
        sprite_ = std::move(sprite);
        spritePath_.clear();
    }
    // A texture file under the content root, loaded when first drawn.
    const std::string& spritePath() const { return spritePath_; }
    void SetSpritePath(std::string path) {
        spritePath_ = std::move(path);
        sprite_.reset();
    }

    void Draw(UiDrawContext& context, const UiPlacement& toScreen, const UiRect& localRect) override;

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("sprite", spritePath_);
    }

private:
    std::shared_ptr<const Texture2D> sprite_;
    std::string spritePath_;
};

} // namespace Engine
