/*
 * Turns a pair of shader bodies into a linked program and sets its uniforms. The constructor puts
 * the dialect's header before each body, then either loads a binary from the cache or compiles and
 * links, storing the result if a cache is enabled. The uniform setters find their location through
 * Location, which asks the driver once per name. They write to the program currently in use, so
 * Use must come before them.
 */
#include "Engine/Render/Gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace Engine {

GlslDialect CurrentGlslDialect() {
    return GlContextIsDesktop() ? GlslDialect::Desktop330 : GlslDialect::Es300;
}

std::string GlslHeader(GlslDialect dialect) {
    if (dialect == GlslDialect::Desktop330) {
        return "#version 330 core\n";
    }
    // The version line has to come first in the source. GLSL ES gives fragment shaders no default
    // precision for float, nor any for sampler2DArrayShadow, so bodies using them would not
    // compile without these lines.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2DArrayShadow;\n";
}

namespace {

GLuint Compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the buffer non-empty and terminated even if the driver reports a
        // log length of 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // The shader is a bare name with no owner, so it must be deleted before throwing.
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody,
                     const GlProgramCache* cache)
    : program_(GlObject::Create(GlObjectKind::Program)) {
    const std::string header = GlslHeader(dialect);
    const std::string vertexSource = header + std::string(vertexBody);
    const std::string fragmentSource = header + std::string(fragmentBody);
    // Passing nullptr on also skips the hint that a stored binary needs.
    if (cache == nullptr || !cache->enabled()) {
        CompileAndLink(vertexSource, fragmentSource, nullptr);
        return;
    }
    const std::string key = cache->KeyOf(vertexSource, fragmentSource);
    if (cache->Load(program_.get(), key)) {
        return;
    }
    // A refused binary may leave the program in a state a link should not start from.
    program_ = GlObject::Create(GlObjectKind::Program);
    CompileAndLink(vertexSource, fragmentSource, cache);
    cache->Store(program_.get(), key);
}

void GlProgram::CompileAndLink(const std::string& vertexSource, const std::string& fragmentSource,
                               const GlProgramCache* cache) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        // If this throws, the vertex shader would leak, so it is deleted before the error goes on.
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    glAttachShader(program_.get(), vertex);
    glAttachShader(program_.get(), fragment);
    if (cache != nullptr) {
        // The hint only takes effect at the next link, so it must come before it.
        cache->PrepareForStore(program_.get());
    }
    glLinkProgram(program_.get());
    // Shaders still attached are only marked here and go away with the program, so the failure
    // path below has nothing left to free but program_, which frees itself.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_.get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetProgramInfoLog(program_.get(), length, nullptr, log.data());
        throw std::runtime_error(std::string("shader program does not link: ") + log.data());
    }
}

GLint GlProgram::Location(const char* name) {
    const auto found = locations_.find(std::string_view(name));
    if (found != locations_.end()) {
        return found->second;
    }
    const GLint location = glGetUniformLocation(program_.get(), name);
    // A name the program lacks is remembered too, as -1, which the glUniform calls silently
    // ignore.
    locations_.emplace(name, location);
    return location;
}

// No transpose is needed, as glm stores matrices column by column like GL.
void GlProgram::Set(const char* name, const glm::mat3& value) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void GlProgram::Set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace Engine
