#pragma once

#include "Engine/Render/Gl/GlApi.h"

#include <utility>

namespace Engine {

enum class GlObjectKind { Buffer, VertexArray, Texture, Sampler, Framebuffer, Renderbuffer, Program };

// Owns one GL object name and deletes it with the matching call. Needs the context that created it
// to be current when it is destroyed.
class GlObject {
public:
    GlObject() = default;
    GlObject(GlObjectKind kind, GLuint name) : kind_(kind), name_(name) {}
    static GlObject Create(GlObjectKind kind);
    GlObject(GlObject&& other) noexcept : kind_(other.kind_), name_(std::exchange(other.name_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            kind_ = other.kind_;
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { Reset(); }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void Reset();

private:
    GlObjectKind kind_ = GlObjectKind::Buffer;
    GLuint name_ = 0;
};

} // namespace Engine
