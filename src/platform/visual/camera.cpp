// Camera: finding the main camera and projecting world points into its viewport.
#include "platform/visual/camera.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/component_roster.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {
float gAspect = Camera::kDefaultAspect;

bool isMainCandidate(const Camera& cam) {
    return cam.object().isActive() && cam.isMain && cam.isActive();
}
}  // namespace

float Camera::viewportAspect() {
    return gAspect;
}

void Camera::setViewportAspect(float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        log::error("camera: the viewport aspect ratio must be a positive number, not " +
                   std::to_string(aspect) + "; keeping " + std::to_string(gAspect));
        return;
    }
    gAspect = aspect;
}

void Camera::onCreate() {
    ComponentRoster<Camera>::join(*this);
}

Camera* Camera::main(Scene& scene) {
    for (Camera* cam : ComponentRoster<Camera>::inSceneOrder(scene))
        if (isMainCandidate(*cam)) return cam;
    return nullptr;
}

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    Scene* s = e ? e->scene() : nullptr;
    return s ? main(*s) : nullptr;
}

Vec3 Camera::worldToViewport(Vec3 world) const {
    const SceneObject& o = object();
    Vec3 local = o.rotation().inverse() * (world - o.position());
    // A field of view outside (0, 180) has no projection; keep the arithmetic finite.
    float fov = math::clamp(fieldOfView, 1.0f, 179.0f);
    float tanHalf = std::tan(fov * 0.5f * math::kDegToRad);
    float depth = local.z;
    // A point in the camera's own plane projects to infinity; nudge it off the plane.
    float d = std::fabs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
    float ndcX = local.x / (d * tanHalf * gAspect);
    float ndcY = local.y / (d * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, depth};
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 screenSize) const {
    Vec3 v = worldToViewport(world);
    return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

}  // namespace iron
