#pragma once

#include "Engine/Render/Color.h"
#include "Engine/Render/Components/SurfaceRenderer.h"
#include "Engine/Render/Mesh.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// A ribbon that follows the object: a point is dropped whenever the object has moved
// `minVertexDistance` from the last one, points older than `time` seconds of game time fall away,
// and the ribbon between them faces the camera. Width and colour run from `startWidth`/`startColor`
// at the object to `endWidth`/`endColor` at the tail; the material (unlit and transparent by default)
// multiplies the colour, so fading the material's alpha fades the whole trail.
class TrailRenderer : public SurfaceRenderer {
public:
    struct Point {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };

    TrailRenderer();

    // Removes every point; the trail starts afresh from where the object is.
    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }

    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    // Sets both ends' width.
    void SetWidth(float width) { startWidth_ = endWidth_ = width; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color color) { endColor_ = color; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }

    template <class V>
    void Fields(V& v) {
        SurfaceFields(v);
        v("time", time_);
        v("startWidth", startWidth_);
        v("endWidth", endWidth_);
        v("startColor", startColor_);
        v("endColor", endColor_);
        v("minVertexDistance", minVertexDistance_);
        v("emitting", emitting_);
    }

    // Records the object's position; runs after all frame updates have moved it.
    void LateUpdate() override;
    void OnEnable() override;
    void Collect(const CameraView& camera, RenderWorld& world, RenderList& list) override;

private:
    void DropOldPoints(double now);

    float time_ = 1.0f;
    float startWidth_ = 0.5f;
    float endWidth_ = 0.0f;
    Color startColor_{1.0f};
    Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::vector<Point> points_; // oldest first
    Mesh mesh_;
    // The ribbon's centre line and the age at each of its points, rebuilt each frame in place.
    std::vector<glm::vec3> path_;
    std::vector<float> ages_;
};

} // namespace Engine
