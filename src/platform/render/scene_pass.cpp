// Drawing the scene: sky gradient, meshes under one directional light, the nearest point lights,
// ambient and fog, lamps in their light's colour, particle effects as camera-facing soft discs.
#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/mesh_pose.h"
#include "platform/render/point_lights.h"
#include "platform/ui/picture.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_renderer.h"
#include "platform/visual/sky.h"
#include "platform/visual/visual.h"

namespace iron::render {

namespace {

// Draws one frame of a scene in a fixed order: clear, sky, opaque batches, opaque meshes drawn
// singly, lamps, transparent meshes, particles. `draw` picks the camera, fills the mesh program's
// uniforms and sorts the renderers into those groups, and later steps rely on the depth and blend
// state set by earlier ones. Meshes and textures are cached between frames, and `forgetScene`
// drops what is tied to one scene. `init` must succeed before any drawing, with the OpenGL context
// current.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * world;
}
)";

// Light adds up as ambient, directional and point terms, then multiplies the base colour; fog is
// mixed in last, so it covers lamps too. A point light halfway to its range has fall 0.5, squared
// to 0.25; a surface facing away still gets 0.35 of that, about 0.09 of the light's colour. The
// tiny offset added to d keeps normalize away from a zero vector when the light sits on the
// surface. With fog from 50 to 150, a point 100 away is half fog. The array size 8 must match
// kMaxPointLights.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCamera;
uniform sampler2D uTexture;
uniform int uTextured;
// Point lights: position and reach, and the colour each casts.
uniform int uPointCount;
uniform vec4 uPointAt[8];
uniform vec3 uPointColor[8];
// 1: a lamp, drawn in its own colour whatever lights it.
uniform int uEmissive;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec4 base = uColor * vColor;
    if (uTextured == 1) {
        // No texture coordinates on procedural shapes: project the picture along the axis
        // the surface faces most, one repeat every 4 metres.
        vec3 a = abs(n);
        vec2 uv = a.y > 0.5 ? vWorld.xz : (a.x > a.z ? vWorld.zy : vWorld.xy);
        base *= texture(uTexture, uv * 0.25);
    }
    vec3 light = uAmbient + uLightColor * diffuse;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointAt[i].xyz - vWorld;
        float reach = max(uPointAt[i].w, 0.001);
        // Full at the light, nothing at its range, smooth on the way.
        float fall = clamp(1.0 - length(d) / reach, 0.0, 1.0);
        float facing = max(dot(n, normalize(d + vec3(0.0, 0.0001, 0.0))), 0.0);
        light += uPointColor[i] * (fall * fall * (0.35 + 0.65 * facing));
    }
    vec3 lit = uEmissive == 1 ? base.rgb : base.rgb * light;
    float dist = length(vWorld - uCamera);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen, built from
// gl_VertexID alone without a vertex buffer. The height runs from 0 at the bottom edge of the
// screen to 1 at the top, so the gradient follows the screen and not the camera's tilt.
const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 outColor;
void main() { outColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

// Positions arrive already in world space, with the quad's corners spread out on the CPU, so no
// model matrix is needed.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The corner runs from -1 to 1 across the quad, so its length is the distance from the centre in
// radii. Beyond 1 the pixel is dropped, which makes the quad a disc; at half the radius the alpha
// is scaled by 0.75.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * (1.0 - d * d));
}
)";

// A small hash so each particle keeps its own direction from frame to frame.
float hash01(uint32_t x) {
    // The shifts and multiplications spread each input bit over the word, so neighbouring inputs
    // such as k and k + 1 give unrelated values. The low 24 bits fit a float exactly, and the
    // result lies in [0, 1] with both ends possible.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return float(x & 0xffffff) / float(0xffffff);
}

// Nine tightly packed floats, 36 bytes: position, corner, colour. The attribute offsets in `init`
// depend on this order.
struct ParticleVertex {
    float x, y, z, cx, cy, r, g, b, a;
};

}  // namespace

// Stops at the first program that fails to build, leaving its reason in `error`; the vertex arrays
// and the buffer are created only once all three programs exist.
bool ScenePass::init(const std::string& assetsDir, std::string& error) {
    assetsDir_ = assetsDir;
    if (!mesh_.build(kMeshVertex, kMeshFragment, error)) return false;
    if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
    if (!particle_.build(kParticleVertex, kParticleFragment, error)) return false;
    // The sky has no attributes, but a core profile context still needs a vertex array bound to
    // draw, so this one stays empty.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The corner follows three position floats (12 bytes), and the colour follows two more (20
    // bytes).
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(20));
    glBindVertexArray(0);
    return true;
}

// Needs the context that made these objects to be current. Textures remembered as 0 were never
// created and are skipped.
ScenePass::~ScenePass() {
    for (auto& [file, t] : textures_)
        if (t) glDeleteTextures(1, &t);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Terrain meshes are keyed by the renderer's address, which a later scene could reuse for another
// terrain, so they must go with the old scene. Textures are keyed by file name and stay.
void ScenePass::forgetScene() {
    meshes_.forgetAll();
    batches_.forgetAll();
}

// Expects the mesh program to be in use with its frame uniforms set, and counts one scene draw.
// Texture 0 means plain colour.
void ScenePass::drawMesh(const GpuMesh& g, const glm::mat4& model, Color c, GLuint tex) {
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
    // multiplies a normal by (0.5, 1, 1) before the shader normalises it.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniform1i(mesh_.uniform("uTextured"), tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniformMatrix4fv(mesh_.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(mesh_.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(mesh_.uniform("uColor"), c.r, c.g, c.b, c.a);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.scene;
}

// Chooses between two sources of height: a terrain collider without a problem on the same object,
// or else the height callback. Either way the mesh is kept under the renderer's address, so the
// heights are those of the moment it was built, until the mesh is forgotten.
void ScenePass::drawTerrain(const MeshRenderer& m, GLuint texture) {
    const SceneObject& o = m.object();
    if (const TerrainCollider* ground = o.get<TerrainCollider>();
        ground && ground->problem().empty()) {
        // Drawn over the collider's own grid, which starts at the object and lies level, with
        // the very heights bodies stand on.
        Vec3 origin = o.position();
        Vec3 extent = ground->size;
        const GpuMesh& g = meshes_.custom(&m, [&] {
            // The longer side of the collider's grid sets the cell count for both directions: 65
            // columns by 33 rows give 64 x 64 cells. The clamp keeps at least one cell and caps
            // the mesh at 256 x 256.
            return makeTerrain(std::clamp(std::max(ground->columns, ground->rows) - 1, 1, 256),
                               extent.x, extent.z, [&](float u, float v) {
                                   // Maps u and v to world coordinates for the collider, then
                                   // takes the object's height off again because the model matrix
                                   // adds it back.
                                   return ground->heightAt(origin.x + u * extent.x,
                                                           origin.z + v * extent.z) -
                                          origin.y;
                               });
        });
        // The mesh is centred on its own origin while the collider starts at the object's corner,
        // hence the shift by half the extent: 50 and 30 for a 100 by 60 ground. Only a translation
        // is applied, so the object's rotation and scale have no effect here.
        glm::mat4 flat =
            glm::translate(glm::mat4(1), toGlm(origin + Vec3(extent.x / 2, 0, extent.z / 2)));
        drawMesh(g, flat, m.surfaceColor(), texture);
        return;
    }
    Vec3 size = m.size;
    const GpuMesh& g = meshes_.custom(&m, [&] {
        // Without a callback the terrain is flat at height 0.
        auto heights = terrainHeights_;
        return makeTerrain(96, size.x, size.z,
                           [&](float u, float v) { return heights ? heights(o, u, v) : 0.0f; });
    });
    // The size is already in the vertices, so the matrix is built with a scale of one; passing the
    // size here would apply it twice.
    drawMesh(g, modelMatrix(o, Vec3::one()), m.surfaceColor(), texture);
}

// Loads a picture on first use and returns its texture from then on; 0 stands for no texture, both
// for an empty name and for a file that failed to load.
GLuint ScenePass::textureFor(const std::string& file) {
    if (file.empty()) return 0;
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    GLuint t = 0;
    std::string error;
    auto picture = loadPicture(assetsDir_ + "/" + file, &error);
    if (!picture) {
        log::warning(error + "; the surface is drawn in its colour");
    } else {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture->pixels.data());
        // The minifying filter reads mipmaps, so the texture would be incomplete without this
        // call.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The mesh shader takes texture coordinates from world positions, which run far outside 0
        // to 1, so the picture has to repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // A picture that failed is remembered as none, so it is reported once.
    textures_[file] = t;
    return t;
}

// With the depth test off nothing is written to the depth buffer either, so it stays at its
// cleared value and any mesh can cover the sky. `draw` turns the test back on.
void ScenePass::drawSky(Scene& scene) {
    Sky& sky = scene.service<Sky>();
    Color top = sky.topColor(), bottom = sky.bottomColor();
    glDisable(GL_DEPTH_TEST);
    sky_.use();
    glUniform3f(sky_.uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(sky_.uniform("uBottom"), bottom.r, bottom.g, bottom.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.scene;
    glBindVertexArray(0);
}

// Falls back to the first camera found in scene order when there is no main one. With no camera at
// all, the frame ends after the clear and the sky.
void ScenePass::draw(Scene& scene, Vec2 screen) {
    Camera* cam = Camera::main(scene);
    if (!cam) {
        std::vector<Camera*> all;
        for (const auto& r : scene.roots()) r->getAllInChildren<Camera>(all);
        cam = all.empty() ? nullptr : all.front();
    }
    Color bg = cam ? cam->background : Color(0.2f, 0.25f, 0.3f, 1);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawSky(scene);
    if (!cam) return;

    SceneObject& co = cam->object();
    Vec3 eye = co.position();
    // A screen of zero height, as a minimised window may report, would otherwise divide by zero.
    float aspect = screen.y > 0 ? screen.x / screen.y : Camera::kDefaultAspect;
    glm::mat4 view = glm::lookAtLH(toGlm(eye), toGlm(eye + co.forward()), toGlm(co.up()));
    // The view and the projection are both left-handed and must stay a pair; the NO variant gives
    // depths from -1 to 1, as OpenGL expects by default.
    glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClip, cam->farClip);
    glm::mat4 viewProj = proj * view;

    // One directional light: the first active one in scene order.
    Vec3 lightDir = Vec3(0.3f, -1, 0.4f).normalized();
    // This colour and the direction above stay in force when the scene has no active directional
    // light.
    Color lightColor(0.85f, 0.85f, 0.8f, 1);
    std::vector<Light*> lights;
    for (const auto& r : scene.roots()) r->getAllInChildren<Light>(lights);
    for (Light* l : lights)
        if (l->isActive() && l->directional) {
            lightDir = l->object().forward();
            lightColor = l->litColor();
            break;
        }
    Sky& sky = scene.service<Sky>();
    // Fog takes the sky's bottom colour, so distant surfaces fade into the lower part of the
    // gradient.
    Color fog = sky.bottomColor();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // No face culling: designers scale shapes by negative factors to mirror them.
    glDisable(GL_CULL_FACE);
    // `drawParticles` leaves blending on, so it has to be switched off again before the opaque
    // meshes.
    glDisable(GL_BLEND);
    // Uniforms go to the program in use, so this comes before all the settings below.
    mesh_.use();
    glUniformMatrix4fv(mesh_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(mesh_.uniform("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(mesh_.uniform("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(mesh_.uniform("uAmbient"), 0.38f, 0.38f, 0.42f);
    glUniform3f(mesh_.uniform("uFogColor"), fog.r, fog.g, fog.b);
    glUniform2f(mesh_.uniform("uFog"), fogStart, fogEnd);
    glUniform3f(mesh_.uniform("uCamera"), eye.x, eye.y, eye.z);
    // Texture unit 0, the one `drawMesh` binds to.
    glUniform1i(mesh_.uniform("uTexture"), 0);
    glUniform1i(mesh_.uniform("uEmissive"), 0);
    setPointLights(scene, eye);

    std::vector<MeshRenderer*> renderers;
    for (const auto& r : scene.roots()) r->getAllInChildren<MeshRenderer>(renderers);
    auto textureOf = [&](const MeshRenderer& m) {
        return m.material ? textureFor(m.material->texture) : 0;
    };
    // Takes colour and texture as arguments so that lamps can replace both; terrains must not come
    // here, as they have no unit mesh.
    auto drawShape = [&](MeshRenderer* m, Color color, GLuint texture) {
        ShapeMesh shape = shapeMeshOf(*m);
        glm::mat4 model = smoothed(m->object(), modelMatrix(m->object(), shape.scale));
        drawMesh(meshes_.get(shape.shape, shape.param), model, color, texture);
    };
    auto drawOne = [&](MeshRenderer* m) {
        if (m->shape == MeshShape::Terrain) {
            drawTerrain(*m, textureOf(*m));
            return;
        }
        drawShape(m, m->surfaceColor(), textureOf(*m));
    };
    std::vector<MeshRenderer*> alone, transparent;
    std::vector<std::pair<MeshRenderer*, Color>> lamps;
    for (MeshRenderer* m : renderers) {
        if (!m->isActive()) continue;
        // A lamp changes colour with its light: never baked into a batch.
        if (auto lamp = lampColor(*m); lamp && m->shape != MeshShape::Terrain) {
            lamps.emplace_back(m, *lamp);
            continue;
        }
        Color c = m->surfaceColor();
        // Alpha from 0.999 up counts as opaque, which leaves room for rounding. Transparent
        // terrains land here too, since `drawOne` handles both kinds.
        if (c.a < 0.999f) {
            transparent.push_back(m);
        } else if (!batchMeshes || m->shape == MeshShape::Terrain) {
            alone.push_back(m);
        } else if (!batches_.offer(*m, c, textureOf(*m))) {
            // A mesh the batches turn down is still drawn, just on its own.
            alone.push_back(m);
        }
    }
    // Runs after the loop, once every candidate has been offered.
    if (batchMeshes) batches_.draw(mesh_, meshes_, stats_);
    // Meshes drawn on their own have no vertex colours: they read white (set after the
    // batches, whose vertex arrays carry colours, have drawn).
    glVertexAttrib4f(kVertexColorAttribute, 1, 1, 1, 1);
    for (MeshRenderer* m : alone) drawOne(m);
    if (!lamps.empty()) {
        // The flag is set back right after the lamps, or the transparent meshes would be drawn
        // unlit as well.
        glUniform1i(mesh_.uniform("uEmissive"), 1);
        for (auto& [m, color] : lamps) drawShape(m, color, 0);
        glUniform1i(mesh_.uniform("uEmissive"), 0);
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones but write no depth, so they don't
        // cut each other out. They are drawn in scene order, not sorted by distance.
        glDepthMask(GL_FALSE);
        for (MeshRenderer* m : transparent) drawOne(m);
        // A depth clear obeys this mask, so leaving it off would keep the old depths into the next
        // frame.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    drawParticles(scene, glm::value_ptr(viewProj), co.right(), co.up());
}

// Needs the mesh program in use. `gatherPointLights` returns at most kMaxPointLights, so the fixed
// arrays cannot overflow; unused slots stay zero and the shader stops at uPointCount.
void ScenePass::setPointLights(Scene& scene, Vec3 eye) {
    gatherPointLights(scene, eye, pointLights_);
    float at[4 * kMaxPointLights] = {};
    float color[3 * kMaxPointLights] = {};
    for (size_t i = 0; i < pointLights_.size(); ++i) {
        const PointLight& p = pointLights_[i];
        at[4 * i] = p.position.x;
        at[4 * i + 1] = p.position.y;
        at[4 * i + 2] = p.position.z;
        at[4 * i + 3] = p.range;
        color[3 * i] = p.color.r;
        color[3 * i + 1] = p.color.g;
        color[3 * i + 2] = p.color.b;
    }
    glUniform1i(mesh_.uniform("uPointCount"), GLint(pointLights_.size()));
    glUniform4fv(mesh_.uniform("uPointAt"), kMaxPointLights, at);
    glUniform3fv(mesh_.uniform("uPointColor"), kMaxPointLights, color);
}

// Particles have no stored state: each one's place, size and colour are worked out anew from the
// effect's time and the particle's index. All effects go into one vertex list and one draw call.
// It relies on the depth test `draw` has enabled.
void ScenePass::drawParticles(Scene& scene, const float* viewProj, Vec3 camRight, Vec3 camUp) {
    std::vector<ParticleRenderer*> effects;
    for (const auto& r : scene.roots()) r->getAllInChildren<ParticleRenderer>(effects);
    std::vector<ParticleVertex> verts;
    for (ParticleRenderer* p : effects) {
        if (!p->isActive() || !p->isAlive()) continue;
        // At most 400 particles per effect, which is 2400 vertices.
        int count = std::min(p->particleCount(), 400);
        Vec3 origin = p->object().position();
        // The effect's address tells effects apart and stays the same while it lives, so its
        // directions hold from frame to frame.
        auto seed = uint32_t(reinterpret_cast<uintptr_t>(p) >> 4);
        // The lower limit keeps the divisor below away from zero.
        float life = std::max(p->particleLifetime, 0.05f);
        for (int i = 0; i < count; ++i) {
            auto k = seed * 131u + uint32_t(i) * 7919u;
            // Particle i was born i/rate seconds after the start and has lived since.
            float age = std::fmod(p->time() - float(i) / std::max(p->emissionRate, 1.0f) + life * 8, life) / life;
            // Sideways parts lie in -0.5 to 0.5 and the upward part in 0 to 1, so particles never
            // start downwards.
            Vec3 dir = Vec3(hash01(k) - 0.5f, hash01(k + 1), hash01(k + 2) - 0.5f).normalized();
            float speed = 1, size = p->maxParticleSize, rise = 0;
            Color c = p->color;
            // The colour ramps below all end at alpha 0, so a particle has faded out before its
            // age wraps and it jumps back to the origin.
            switch (p->effect) {
                case ParticleEffect::Explosion: speed = 6; c = lerp(Color(1, 0.8f, 0.3f, 1), Color(0.3f, 0.1f, 0.05f, 0), age); break;
                case ParticleEffect::Smoke: speed = 0.8f; rise = 2.5f; c = lerp(Color(0.4f, 0.4f, 0.4f, 0.7f), Color(0.6f, 0.6f, 0.6f, 0), age); break;
                case ParticleEffect::MuzzleFlash: speed = 3; c = lerp(Color(1, 1, 0.7f, 1), Color(1, 0.6f, 0.1f, 0), age); break;
                case ParticleEffect::BurnMark: speed = 0.2f; c = Color(0.05f, 0.04f, 0.03f, 0.8f * (1 - age)); break;
            }
            c = Color(c.r * p->color.r, c.g * p->color.g, c.b * p->color.b, c.a * p->color.a);
            // age * life is the particle's age in seconds: an explosion with a 2 second life is 6
            // units out at age 0.5.
            Vec3 at = origin + dir * (speed * age * life) + Vec3(0, rise * age * life, 0);
            // Smoke grows from 0.5 to 1.5 times its size while the others shrink from 1 to 0.4.
            // The final half turns a width into a half-width, as the corners run from -1 to 1.
            float s = size * (p->effect == ParticleEffect::Smoke ? (0.5f + age) : (1 - age * 0.6f)) * 0.5f;
            Vec3 rx = camRight * s, ry = camUp * s;
            // Two triangles that share the diagonal from (-1, -1) to (1, 1).
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& cn : corners) {
                Vec3 v = at + rx * cn[0] + ry * cn[1];
                verts.push_back({v.x, v.y, v.z, cn[0], cn[1], c.r, c.g, c.b, c.a});
            }
        }
    }
    if (verts.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    particle_.use();
    glUniformMatrix4fv(particle_.uniform("uViewProj"), 1, GL_FALSE, viewProj);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // The buffer is given new storage of the exact size each frame, so it never has to be grown by
    // hand.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(ParticleVertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    ++stats_.scene;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace iron::render
