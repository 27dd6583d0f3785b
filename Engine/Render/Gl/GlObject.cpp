/*
 * Makes and deletes GL names, picking the GL call by the kind stored beside the name. Create
 * returns the owner, and Reset, which the destructor and move assignment also call, ends that
 * ownership. A new kind needs a case in both switches: without one, Create yields name 0 and Reset
 * forgets the name without deleting it.
 */
#include "Engine/Render/Gl/GlObject.h"

namespace Engine {

GlObject GlObject::Create(GlObjectKind kind) {
    GLuint name = 0;
    switch (kind) {
    case GlObjectKind::Buffer:
        glGenBuffers(1, &name);
        break;
    case GlObjectKind::VertexArray:
        glGenVertexArrays(1, &name);
        break;
    case GlObjectKind::Texture:
        glGenTextures(1, &name);
        break;
    case GlObjectKind::Sampler:
        glGenSamplers(1, &name);
        break;
    case GlObjectKind::Framebuffer:
        glGenFramebuffers(1, &name);
        break;
    case GlObjectKind::Renderbuffer:
        glGenRenderbuffers(1, &name);
        break;
    case GlObjectKind::Program:
        name = glCreateProgram();
        break;
    }
    return GlObject(kind, name);
}

void GlObject::Reset() {
    // Zero marks an empty or moved-from object, which then makes no GL call.
    if (name_ == 0) {
        return;
    }
    switch (kind_) {
    case GlObjectKind::Buffer:
        glDeleteBuffers(1, &name_);
        break;
    case GlObjectKind::VertexArray:
        glDeleteVertexArrays(1, &name_);
        break;
    case GlObjectKind::Texture:
        glDeleteTextures(1, &name_);
        break;
    case GlObjectKind::Sampler:
        glDeleteSamplers(1, &name_);
        break;
    case GlObjectKind::Framebuffer:
        glDeleteFramebuffers(1, &name_);
        break;
    case GlObjectKind::Renderbuffer:
        glDeleteRenderbuffers(1, &name_);
        break;
    case GlObjectKind::Program:
        glDeleteProgram(name_);
        break;
    }
    name_ = 0;
}

} // namespace Engine
