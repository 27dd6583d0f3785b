#pragma once

#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Gl/GlProgramCache.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// Which GLSL the context speaks. Shader bodies are written once in the common subset of GLSL 3.30
// core and GLSL ES 3.00; only the header line (and ES precision statements) differ.
enum class GlslDialect { Desktop330, Es300 };

// The dialect of the current context.
GlslDialect CurrentGlslDialect();
// "#version ..." and whatever the dialect needs before a shader body.
std::string GlslHeader(GlslDialect dialect);

// A linked vertex + fragment program with its uniform locations looked up once by name.
class GlProgram {
public:
    GlProgram() = default;
    // Compiles and links; throws std::runtime_error with the driver's log on failure. With a cache,
    // links from its binary when it has one, and stores one after compiling.
    GlProgram(GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody,
              const GlProgramCache* cache = nullptr);

    void Use() const { glUseProgram(program_.get()); }
    GLuint id() const { return program_.get(); }

    GLint Location(const char* name);
    void Set(const char* name, int value) { glUniform1i(Location(name), value); }
    void Set(const char* name, float value) { glUniform1f(Location(name), value); }
    void Set(const char* name, const glm::vec2& value) { glUniform2f(Location(name), value.x, value.y); }
    void Set(const char* name, const glm::vec3& value) {
        glUniform3f(Location(name), value.x, value.y, value.z);
    }
    void Set(const char* name, const glm::vec4& value) {
        glUniform4f(Location(name), value.x, value.y, value.z, value.w);
    }
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const glm::mat4& value);

private:
    void CompileAndLink(const std::string& vertexSource, const std::string& fragmentSource,
                        const GlProgramCache* cache);

    // Looked up by string_view so that a per-draw uniform call allocates nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    GlObject program_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

} // namespace Engine
