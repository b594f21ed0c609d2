// Point lights for drawing: picking the nearest, and the colour of their lamps.
#include "platform/render/point_lights.h"

#include <algorithm>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_renderer.h"

namespace iron::render {

namespace {

bool shines(const Light& l) {
    return l.isActive() && !l.directional && l.range > 0 && l.intensity > 0;
}

}  // namespace

void gatherPointLights(Scene& scene, Vec3 eye, std::vector<PointLight>& out) {
    out.clear();
    std::vector<Light*> lights;
    for (const auto& r : scene.roots()) r->getAllInChildren<Light>(lights);
    for (const Light* l : lights)
        if (shines(*l)) out.push_back({l->object().position(), l->litColor(), l->range});
    // The nearest matter most; a stable sort keeps equal distances in scene order.
    std::stable_sort(out.begin(), out.end(), [&](const PointLight& a, const PointLight& b) {
        return (a.position - eye).lengthSq() < (b.position - eye).lengthSq();
    });
    if (out.size() > size_t(kMaxPointLights)) out.resize(size_t(kMaxPointLights));
}

std::optional<Color> lampColor(const MeshRenderer& mesh) {
    const Light* l = mesh.object().get<Light>();
    if (!l || !l->isActive() || l->directional) return std::nullopt;
    return Color(l->color.r, l->color.g, l->color.b, mesh.surfaceColor().a);
}

}  // namespace iron::render
