/*
 * Turns a render list into a finished picture in an off-screen target, which PresentInto later
 * copies to the window. DrawFrame sizes the targets, then has DrawShadows fill the cascade list
 * and shadow layers that BindSurfaceFrame hands to the surface program. Visible items are culled
 * into an opaque and a transparent list, which DrawSurfaces merges into instanced batches, with
 * the sky drawn between the two. The passes share GL state and scratch vectors, so their order
 * matters. A scene drawn at another size or sample count is copied to the output before the
 * overlay goes on top.
 */
#include "Engine/Render/Gl/GlRenderer.h"

#include "Engine/Render/Gl/GlShaderSources.h"
#include "Engine/Render/Gl/GlSkyShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>

namespace Engine {

namespace {

// Whether a world box lies wholly outside one face of a clip volume (camera or cascade).
bool OutsideClip(const glm::mat4& clipFromWorld, const Bounds& bounds) {
    // Empty bounds have no corners worth testing, so such an item counts as outside and is culled.
    if (bounds.empty()) {
        return true;
    }
    // One counter per clip face. The box is rejected when all eight corners lie beyond the same
    // face, so a box near a corner of the volume may be kept although it is invisible, but a
    // visible one is not dropped.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the index pick max or min per axis: corner 5 (binary 101) is max
        // x, min y, max z.
        const glm::vec4 point((corner & 1) != 0 ? bounds.max.x : bounds.min.x,
                              (corner & 2) != 0 ? bounds.max.y : bounds.min.y,
                              (corner & 4) != 0 ? bounds.max.z : bounds.min.z, 1.0f);
        // Comparing with w instead of dividing by it keeps the test right for corners behind the
        // camera, where w is negative and a division would flip the signs.
        const glm::vec4 clip = clipFromWorld * point;
        outside[0] += clip.x < -clip.w ? 1 : 0;
        outside[1] += clip.x > clip.w ? 1 : 0;
        outside[2] += clip.y < -clip.w ? 1 : 0;
        outside[3] += clip.y > clip.w ? 1 : 0;
        outside[4] += clip.z < -clip.w ? 1 : 0;
        outside[5] += clip.z > clip.w ? 1 : 0;
    }
    return std::any_of(std::begin(outside), std::end(outside), [](int count) { return count == 8; });
}

// The cascades' uniform array elements by name, spelt out: a name made each frame would be allocated.
constexpr const char* kShadowMatrices[] = {"uShadowMatrices[0]", "uShadowMatrices[1]"};
// Two names per array, matching the two elements BindSurfaceFrame fills. More cascades would need
// both changed, along with the shader's arrays.
constexpr const char* kCascadeFar[] = {"uCascadeFar[0]", "uCascadeFar[1]"};
constexpr const char* kShadowTexel[] = {"uShadowTexel[0]", "uShadowTexel[1]"};

FramePixels ReadFramebuffer(GLuint framebuffer, glm::ivec2 size) {
    FramePixels pixels;
    // Framebuffer 0 here means the target was not built, not the window, so the result is an empty
    // picture.
    if (framebuffer == 0) {
        return pixels;
    }
    pixels.width = size.x;
    pixels.height = size.y;
    pixels.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows are packed without padding, to match the width * height * 4 bytes reserved above. GL
    // returns the bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
}

} // namespace

// Members are initialised in the order the header declares them: the dialect and program cache
// must exist before the programs that take them. The sky colour code is put in front of the
// surface fragment source because one program draws both surfaces and sky.
GlRenderer::GlRenderer(const std::optional<std::filesystem::path>& programCacheDirectory)
    : dialect_(CurrentGlslDialect()),
      programCache_(programCacheDirectory ? GlProgramCache(*programCacheDirectory) : GlProgramCache()),
      surface_(dialect_, GlShaderSources::kSurfaceVertex,
               std::string(GlSkyShaderSources::kSkyColor) + std::string(GlShaderSources::kSurfaceFragment),
               &programCache_),
      shadow_(dialect_, GlShaderSources::kShadowVertex, GlShaderSources::kShadowFragment, &programCache_),
      overlayPass_(dialect_, &programCache_), whiteTexture_(GlObject::Create(GlObjectKind::Texture)),
      instanceBuffer_(GlObject::Create(GlObjectKind::Buffer)),
      emptyVertexArray_(GlObject::Create(GlObjectKind::VertexArray)) {
    // One white texel stands in wherever a material has no texture, so textured and untextured
    // surfaces can share a program.
    const unsigned char white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, whiteTexture_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sampler types must not share a unit: surfaces on 0, the shadow map array on 1.
    surface_.Use();
    // Sampler units are stored in the program, so setting them once here is enough.
    surface_.Set("uTexture", 0);
    surface_.Set("uShadowMap", 1);
    // A minimal one-layer map gives BindSurfaceFrame a texture to bind on unit 1 even if no frame
    // has drawn shadows yet.
    shadowMap_.Ensure(1, 1);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::DrawFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize,
                           FrameStats& stats) {
    cache_.Sweep();
    // What is drawn: the output, at the size the window shows it when that is smaller.
    const glm::ivec2 picture = pictureSize();
    // A 1280x720 picture at scale 0.75 gives a 960x540 scene. The lower bound of 1 stops a tiny
    // picture or scale from rounding to a size of zero.
    const glm::ivec2 sceneSize =
        glm::max(glm::ivec2(glm::round(glm::vec2(picture) * settings.renderScale)), glm::ivec2(1));
    stats.sceneSize = sceneSize;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's limit wins: 8 samples asked with a maximum of 4 gives 4.
    const int samples = std::min(settings.msaaSampleCount, static_cast<int>(std::max(maxSamples, 1)));
    // Without samples or scaling the 3D pass draws straight into the output picture, which then
    // needs a depth buffer; otherwise the scene target has it and the output only takes colour.
    const bool direct = samples == 1 && sceneSize == picture;
    output_.Ensure(picture, 1, direct);
    if (direct) {
        scene_.Release();
    } else {
        scene_.Ensure(sceneSize, samples, true);
    }
    // The intermediate is needed when samples must be resolved and the size changed too. With 4
    // samples, a 960x540 scene for a 1280x720 picture goes through it; a 1280x720 scene resolves
    // straight into the output.
    if (samples > 1 && sceneSize != picture) {
        resolve_.Ensure(sceneSize, 1, false);
    } else {
        resolve_.Release();
    }
    // Cleared each frame, because the target may still hold an earlier frame's copy, or be newly
    // built with no content, until the blit below has run.
    opaqueTextureTaken_ = false;
    if (settings.opaqueTexture) {
        opaque_.Ensure(sceneSize, 1, false);
    } else {
        opaque_.Release();
    }

    // Runs before the scene's framebuffer, viewport and depth state are set, since it changes
    // them, and before BindSurfaceFrame, which reads the cascades it finds.
    DrawShadows(list, settings, stats);

    const GlRenderTarget& target = direct ? output_ : scene_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    // Clears obey the scissor, depth mask and colour mask, so these are reset before glClear; a
    // leftover scissor would leave old pixels around the edges.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color background = list.camera.backgroundColor;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::mat4 viewProjection = list.camera.viewProjectionMatrix();
    const glm::vec3 eye = list.camera.position;
    const glm::vec3 forward = list.camera.forward();
    std::vector<Visible>& opaque = opaqueVisible_;
    std::vector<Visible>& transparent = transparentVisible_;
    opaque.clear();
    transparent.clear();
    for (const DrawItem& item : list.items) {
        if (item.mesh == nullptr || item.material == nullptr || item.mesh->empty()) {
            continue;
        }
        const Bounds bounds = item.mesh->bounds().Transformed(item.localToWorld);
        if (OutsideClip(viewProjection, bounds)) {
            continue;
        }
        // Depth is the distance along the view direction, not to the eye: a centre 10 units ahead
        // and 3 to the side has depth 10.
        const Visible visible{&item, glm::dot(bounds.center() - eye, forward)};
        (item.material->transparent() ? transparent : opaque).push_back(visible);
    }

    BindSurfaceFrame(list);
    // The world is left-handed and the view mirrors it, so outward faces arrive clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Grouped by what a draw call shares (depth testing makes the order free), near to far inside a
    // group so that hidden fragments fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const Visible& a, const Visible& b) {
        const Material& ma = *a.item->material;
        const Material& mb = *b.item->material;
        // DrawSurfaces merges neighbours only, so these leading keys cover the properties its
        // shareDraw compares. One missing here would scatter equal items and cost extra draw
        // calls.
        return std::tuple(a.item->mesh, ma.texture().get(), ma.unlit(), a.item->receiveShadows, a.depth) <
               std::tuple(b.item->mesh, mb.texture().get(), mb.unlit(), b.item->receiveShadows, b.depth);
    });
    DrawSurfaces(opaque, stats);
    stats.opaqueDraws = static_cast<std::int32_t>(opaque.size());
    if (list.environment) {
        DrawSky(list.camera);
    }

    if (settings.opaqueTexture) {
        target.BlitColorTo(opaque_);
        // The blit left the copy bound as the draw framebuffer; without this the transparent
        // surfaces would be drawn into it.
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        opaqueTextureTaken_ = true;
        stats.opaqueTextureCopied = true;
    }

    if (!transparent.empty()) {
        // Far to near, so that each surface blends over everything behind it; equal depths keep the
        // list's order (an in-place sort: a stable sort would take a buffer every frame).
        std::sort(transparent.begin(), transparent.end(), [](const Visible& a, const Visible& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
        });
        glEnable(GL_BLEND);
        // Alpha gets its own source factor so that the picture stays opaque: alpha 0.25 over 1
        // gives 0.25 + 0.75 = 1, where the colour factors would give 0.8125.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against opaque depth but write none, so one does
        // not cut away another. With culling off, their back faces show too.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawSurfaces(transparent, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    stats.transparentDraws = static_cast<std::int32_t>(transparent.size());
    glDisable(GL_CULL_FACE);

    if (!direct) {
        // A multisampled buffer resolves only into one of its own size; scale from there.
        const GlRenderTarget* scaled = &scene_;
        // A valid resolve target means multisampled and scaled, as decided at the top of the
        // frame. The samples are resolved at equal size first, because a multisampled target has
        // no texture for CopyTexture to read.
        if (resolve_.valid()) {
            scene_.BlitColorTo(resolve_);
            scaled = &resolve_;
        }
        if (scaled->size() == picture) {
            scaled->BlitColorTo(output_);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, output_.framebuffer());
            overlayPass_.CopyTexture(scaled->colorTexture(), glm::ivec2(0), picture);
        }
    }

    // The overlay is drawn after scaling, at the picture's own resolution, so the render scale
    // does not soften it.
    glBindFramebuffer(GL_FRAMEBUFFER, output_.framebuffer());
    overlayPass_.Draw(overlay(), outputSize, picture, cache_);
    stats.overlayQuads = static_cast<std::int32_t>(overlay().quads().size());
    // Element buffer bindings are recorded in the bound vertex array, so leaving a cached mesh's
    // array bound would let later code alter it.
    glBindVertexArray(0);
}

void GlRenderer::DrawShadows(const RenderList& list, const RenderSettings& settings, FrameStats& stats) {
    // Cleared before the early returns, so that a frame without shadows reports zero cascades to
    // the surface program instead of the previous frame's.
    cascades_.clear();
    if (!list.mainLight || !list.mainLight->shadows || settings.shadowDistance <= 0.0f) {
        return;
    }
    std::vector<std::pair<const DrawItem*, Bounds>>& casters = casters_;
    casters.clear();
    Bounds casterBounds;
    for (const DrawItem& item : list.items) {
        if (item.castShadows && item.mesh != nullptr && item.material != nullptr && !item.mesh->empty() &&
            !item.material->transparent()) {
            const Bounds bounds = item.mesh->bounds().Transformed(item.localToWorld);
            // Casters are gathered without testing against the camera, because something out of
            // view can still throw a shadow into it. Their joint bounds go into the fitting of the
            // cascades.
            casterBounds.Encapsulate(bounds);
            casters.emplace_back(&item, bounds);
        }
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int resolution = std::min(settings.shadowmapResolution, static_cast<int>(maxSize));
    FitShadowCascades(list.camera, settings.shadowDistance, settings.shadowCascadeCount,
                      list.mainLight->direction, resolution, casterBounds, cascades_);
    if (cascades_.empty()) {
        return;
    }
    shadowMap_.Ensure(resolution, static_cast<int>(cascades_.size()));
    shadow_.Use();
    glDisable(GL_BLEND);
    // The light's view is not mirrored like the camera's, so outward faces arrive counter-clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, by 1.5 times the polygon's slope plus 2 depth
    // units, to keep lit surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    // Brings equal meshes together so that the loop below can batch them. Order within a mesh does
    // not matter for depth.
    std::sort(casters.begin(), casters.end(),
              [](const auto& a, const auto& b) { return a.first->mesh < b.first->mesh; });
    std::vector<Instance>& instances = instances_;
    std::vector<Batch>& batches = batches_;
    for (std::size_t index = 0; index < cascades_.size(); ++index) {
        const ShadowCascade& cascade = cascades_[index];
        instances.clear();
        batches.clear();
        // Each cascade culls the casters anew, so one reaching into both is drawn, and counted in
        // the statistics, twice.
        for (const auto& [item, bounds] : casters) {
            if (OutsideClip(cascade.viewProjection, bounds)) {
                continue;
            }
            // A change of mesh opens a batch at the current end of the instance list: meshes A, A,
            // B give one batch with start 0 and count 2, and one with start 2 and count 1.
            if (batches.empty() || batches.back().first->mesh != item->mesh) {
                batches.push_back(Batch{item, static_cast<GLint>(instances.size()), 0});
            }
            ++batches.back().count;
            // White and identity fill the fields this pass has no values for, keeping the layout
            // BindInstances describes.
            instances.push_back(Instance{item->localToWorld, glm::vec4(1.0f), glm::mat3(1.0f)});
            ++stats.shadowCasterDraws;
        }
        shadowMap_.BeginLayer(static_cast<int>(index));
        shadow_.Set("uLightViewProjection", cascade.viewProjection);
        UploadInstances(instances);
        for (const Batch& batch : batches) {
            // Binds the mesh's vertex array, which must come before BindInstances: attribute
            // pointers are recorded in whichever array is bound.
            const GLsizei count = cache_.BindMesh(*batch.first->mesh);
            BindInstances(batch.start);
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, batch.count);
            ++stats.drawCalls;
        }
    }
    // Left on, the offset would shift the depths of the scene's own triangles as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    stats.shadowCascades = static_cast<std::int32_t>(cascades_.size());
}

void GlRenderer::BindSurfaceFrame(const RenderList& list) {
    surface_.Use();
    surface_.Set("uViewProjection", list.camera.viewProjectionMatrix());
    surface_.Set("uAmbient", glm::vec3(list.ambientLight));
    if (list.mainLight) {
        surface_.Set("uLightDirection", glm::normalize(list.mainLight->direction));
        surface_.Set("uLightColor", glm::vec3(list.mainLight->color) * list.mainLight->intensity);
        surface_.Set("uShadowStrength", std::clamp(list.mainLight->shadowStrength, 0.0f, 1.0f));
    } else {
        // Without a main light the direction is still a unit vector, while the black colour
        // removes its contribution.
        surface_.Set("uLightDirection", glm::vec3(0.0f, -1.0f, 0.0f));
        surface_.Set("uLightColor", glm::vec3(0.0f));
        surface_.Set("uShadowStrength", 0.0f);
    }
    surface_.Set("uShadowCascades", static_cast<int>(cascades_.size()));
    // Both elements are written even when fewer cascades exist, so no matrix from an earlier frame
    // lingers in the program.
    for (std::size_t index = 0; index < 2; ++index) {
        const ShadowCascade cascade = index < cascades_.size() ? cascades_[index] : ShadowCascade{};
        surface_.Set(kShadowMatrices[index], cascade.viewProjection);
        surface_.Set(kCascadeFar[index], cascade.farDepth);
        surface_.Set(kShadowTexel[index], cascade.texelSize);
    }
    const EnvironmentView environment = list.environment.value_or(EnvironmentView{});
    surface_.Set("uSkyZenith", glm::vec3(environment.zenith));
    surface_.Set("uSkyHorizon", glm::vec3(environment.horizon));
    surface_.Set("uSkyGround", glm::vec3(environment.ground));
    surface_.Set("uFogStart", environment.fogStart);
    // Without an environment nothing fogs (an end at or before the start switches fog off).
    surface_.Set("uFogEnd", list.environment ? environment.fogEnd : 0.0f);
    surface_.Set("uSurfaceDetail", list.environment ? std::max(environment.surfaceDetail, 0.0f) : 0.0f);
    surface_.Set("uCameraPosition", list.camera.position);
    surface_.Set("uCameraForward", list.camera.forward());
    glActiveTexture(GL_TEXTURE1);
    // Bound anew each frame, because DrawShadows may have rebuilt the map. Unit 0 is made active
    // again afterwards, as later texture binds go to the active unit.
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawSky(const CameraView& camera) {
    // The vertex array of the last surface drawn (its inputs go unread) keeps the vertex code built
    // for the surfaces, and the white texture the pixel code built for untextured ones.
    GLint vertexArray = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    // A core profile context refuses to draw with no vertex array bound, so the empty one fills
    // in.
    if (vertexArray == 0) {
        glBindVertexArray(emptyVertexArray_.get());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_.get());
    glDisable(GL_CULL_FACE);
    surface_.Set("uInverseViewProjection", glm::inverse(camera.viewProjectionMatrix()));
    surface_.Set("uSky", 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The transparent pass uses this same program next and would be drawn as sky if the flag
    // stayed set.
    surface_.Set("uSky", 0);
}

void GlRenderer::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    // Replaces the whole store, so draws already issued keep the data they were given. An empty
    // list is harmless: it yields no batches to draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
}

void GlRenderer::BindInstances(GLint start) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // GL 3.3 and GLES 3.0 have no base-instance draw, so the attribute pointers are moved instead.
    // With tightly packed matrices an Instance takes 64 + 16 + 36 = 116 bytes, so start 2 begins
    // at byte 232.
    const auto base = static_cast<std::size_t>(start) * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        // Advances the attribute once per instance rather than once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix input takes one location per column: the model uses 4 to 7, the colour 8 and the
    // normal matrix 9 to 11. Locations 0 to 3 belong to the mesh's vertices (see
    // GlResourceCache::BindMesh).
    for (GLuint column = 0; column < 4; ++column) {
        attribute(4 + column, 4, offsetof(Instance, model) + sizeof(glm::vec4) * column);
    }
    attribute(8, 4, offsetof(Instance, color));
    for (GLuint column = 0; column < 3; ++column) {
        attribute(9 + column, 3, offsetof(Instance, normal) + sizeof(glm::vec3) * column);
    }
}

void GlRenderer::DrawSurfaces(const std::vector<Visible>& surfaces, FrameStats& stats) {
    // Lists what must match within one draw call: the mesh, the texture and the values sent as
    // uniforms below. Colour is left out because it travels with the instance.
    const auto shareDraw = [](const DrawItem& a, const DrawItem& b) {
        return a.mesh == b.mesh && a.material->texture() == b.material->texture() &&
               a.material->unlit() == b.material->unlit() &&
               a.material->transparent() == b.material->transparent() && a.receiveShadows == b.receiveShadows;
    };
    std::vector<Instance>& instances = instances_;
    std::vector<Batch>& batches = batches_;
    instances.clear();
    batches.clear();
    instances.reserve(surfaces.size());
    for (const Visible& visible : surfaces) {
        const DrawItem& item = *visible.item;
        if (batches.empty() || !shareDraw(*batches.back().first, item)) {
            batches.push_back(Batch{&item, static_cast<GLint>(instances.size()), 0});
        }
        ++batches.back().count;
        // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2,
        // 1, 1) becomes (0.5, 1, 1) for normals.
        instances.push_back(Instance{item.localToWorld, item.material->color(),
                                     glm::transpose(glm::inverse(glm::mat3(item.localToWorld)))});
    }
    UploadInstances(instances);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches) {
        const DrawItem& item = *batch.first;
        const Material& material = *item.material;
        const GLuint texture = material.texture() ? cache_.Texture(*material.texture()) : whiteTexture_.get();
        // Needed even after the cache call, which binds nothing when the texture is already up to
        // date.
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLsizei count = cache_.BindMesh(*item.mesh);
        BindInstances(batch.start);
        surface_.Set("uUnlit", material.unlit() ? 1 : 0);
        surface_.Set("uOpaque", material.transparent() ? 0 : 1);
        surface_.Set("uReceiveShadows", item.receiveShadows ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, batch.count);
        ++stats.drawCalls;
    }
}

void GlRenderer::PresentInto(const PresentRect& rect, glm::ivec2 windowSize) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The whole window is cleared before the check below, so it shows black around the picture, or
    // entirely when there is no picture or the rectangle is empty.
    glClear(GL_COLOR_BUFFER_BIT);
    if (!output_.valid() || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    overlayPass_.CopyTexture(output_.colorTexture(), {rect.x, rect.y}, {rect.width, rect.height});
}

FramePixels GlRenderer::ReadPixels() const {
    return ReadFramebuffer(output_.framebuffer(), output_.size());
}

FramePixels GlRenderer::ReadOpaqueTexture() const {
    // Follows the flag rather than the target's validity, so a frame that made no copy gives an
    // empty picture.
    return opaqueTextureTaken_ ? ReadFramebuffer(opaque_.framebuffer(), opaque_.size()) : FramePixels{};
}

} // namespace Engine
