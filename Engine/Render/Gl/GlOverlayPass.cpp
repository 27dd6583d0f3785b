/*
 * Expands overlay quads into triangles, uploads them as one buffer and draws them in runs, and
 * also copies a texture into a rectangle through the same shader program. Draw gets its texture
 * names from the resource cache and builds its vertices in lists kept between calls, while
 * CopyTexture draws a fixed unit quad that the constructor uploaded. Both leave depth testing,
 * depth writes, culling and blending off, so a later 3D pass must set its own state. CopyTexture
 * also resets the scissor test and colour mask, which Draw takes as it finds them.
 */
#include "Engine/Render/Gl/GlOverlayPass.h"

#include "Engine/Render/Gl/GlShaderSources.h"

#include <cstddef>
#include <vector>

namespace Engine {

namespace {

// Points the bound vertex array's inputs at OverlayVertex records in the bound array buffer.
void DescribeOverlayVertices() {
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    // With a buffer bound, the last argument is a byte offset into it. The vertex array records
    // that buffer at this call, so binding another array buffer later does not change where the
    // attribute reads.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
}

// Neither filter passed in here reads mipmaps, so a texture with only its full-size level can be
// sampled. Clamping keeps linear filtering at one edge from blending in texels of the opposite
// edge.
GlObject MakeSampler(GLint filter) {
    GlObject sampler = GlObject::Create(GlObjectKind::Sampler);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler.get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

} // namespace

GlOverlayPass::GlOverlayPass(GlslDialect dialect, const GlProgramCache* programCache)
    : program_(dialect, GlShaderSources::kOverlayVertex, GlShaderSources::kOverlayFragment, programCache),
      vertexArray_(GlObject::Create(GlObjectKind::VertexArray)),
      vertexBuffer_(GlObject::Create(GlObjectKind::Buffer)),
      unitQuadArray_(GlObject::Create(GlObjectKind::VertexArray)),
      unitQuadBuffer_(GlObject::Create(GlObjectKind::Buffer)), smoothSampler_(MakeSampler(GL_LINEAR)),
      crispSampler_(MakeSampler(GL_NEAREST)), whiteTexture_(GlObject::Create(GlObjectKind::Texture)) {
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, whiteTexture_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mipmaps, which this one-level texture lacks; without
    // this it would be incomplete whenever no sampler object is bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    DescribeOverlayVertices();
    // Positions and texture coordinates alike run over the unit square (textures are bottom-up).
    const glm::vec4 white(1.0f);
    const OverlayVertex unitQuad[6] = {{{0, 0}, {0, 0}, white}, {{1, 0}, {1, 0}, white},
                                       {{1, 1}, {1, 1}, white}, {{0, 0}, {0, 0}, white},
                                       {{1, 1}, {1, 1}, white}, {{0, 1}, {0, 1}, white}};
    glBindVertexArray(unitQuadArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, unitQuadBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(unitQuad), unitQuad, GL_STATIC_DRAW);
    DescribeOverlayVertices();
    glBindVertexArray(0);
    program_.Use();
    // The program keeps this value, so it is set once; both drawing methods bind their texture to
    // unit 0. Setting a uniform needs the program in use, hence the Use before it.
    program_.Set("uTexture", 0);
}

void GlOverlayPass::Draw(const OverlayBatch& batch, glm::ivec2 outputSize, glm::ivec2 pictureSize,
                         GlResourceCache& cache) {
    const std::vector<OverlayQuad>& quads = batch.quads();
    if (quads.empty()) {
        return;
    }
    // Upload textures first: the cache binds GL_TEXTURE_2D while doing so.
    std::vector<GLuint>& textures = textures_;
    std::vector<OverlayVertex>& vertices = vertices_;
    // Quads without a texture keep the 0.
    textures.assign(quads.size(), 0);
    vertices.clear();
    vertices.reserve(quads.size() * 6);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const OverlayQuad& quad = quads[i];
        if (quad.texture) {
            textures[i] = cache.Texture(*quad.texture, GlResourceCache::Levels::FullSizeOnly);
        }
        // The two triangles share the diagonal from corner 0 to corner 2. Quad i fills vertices 6
        // * i to 6 * i + 5, which the draw calls below count on.
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            const auto at = static_cast<std::size_t>(corner);
            vertices.push_back(OverlayVertex{quad.corners[at], quad.uvs[at], quad.color});
        }
    }
    // The viewport is in picture pixels while uOutputSize stays in output pixels. With an output
    // 1920 wide and a picture 960 wide, a quad at x = 960 lands at picture pixel 480.
    glViewport(0, 0, pictureSize.x, pictureSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so coverage adds up: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uOutputSize", glm::vec2(outputSize));
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_.get());
    glBindSampler(0, smoothSampler_.get());
    std::size_t runStart = 0;
    while (runStart < quads.size()) {
        std::size_t runEnd = runStart + 1;
        // Only neighbours are merged, since joining quads across a different one would change what
        // covers what. Textures A, A, none, A give three draws of 12, 6 and 6 vertices. The null
        // comparison keeps a textured quad whose name is 0 out of an untextured run, as their
        // modes differ.
        while (runEnd < quads.size() && textures[runEnd] == textures[runStart] &&
               (quads[runEnd].texture == nullptr) == (quads[runStart].texture == nullptr)) {
            ++runEnd;
        }
        const Texture2D* texture = quads[runStart].texture.get();
        int mode = 0;
        if (texture != nullptr) {
            // These numbers must agree with the fragment shader: 0 for no texture, 1 for a colour
            // texture, 2 for Alpha8.
            mode = texture->format() == TextureFormat::Alpha8 ? 2 : 1;
            glBindTexture(GL_TEXTURE_2D, textures[runStart]);
            glBindSampler(0, texture->smooth() ? smoothSampler_.get() : crispSampler_.get());
        }
        program_.Set("uTextureMode", mode);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart * 6),
                     static_cast<GLsizei>((runEnd - runStart) * 6));
        runStart = runEnd;
    }
    // A bound sampler overrides the texture's own parameters, so leaving it would affect whoever
    // uses unit 0 next.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlOverlayPass::CopyTexture(GLuint texture, glm::ivec2 origin, glm::ivec2 size) {
    glViewport(origin.x, origin.y, size.x, size.y);
    // A scissor rectangle or colour mask left on by earlier drawing would crop the copy or drop
    // channels from it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    program_.Use();
    // An output of one by one makes the unit quad fill the viewport, so origin and size alone
    // place the copy.
    program_.Set("uOutputSize", glm::vec2(1.0f));
    program_.Set("uTextureMode", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, smoothSampler_.get());
    glBindVertexArray(unitQuadArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

} // namespace Engine
