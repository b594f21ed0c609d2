// Camera: finding the main camera and projecting world points into its viewport.
#include "platform/visual/camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {
float gAspect = Camera::kDefaultAspect;

/// A scene's cameras in scene order, looked for again only after its structure changed:
/// the main camera is asked for every frame, and a battle has thousands of objects.
class SceneCameras : public SceneService {
  public:
    explicit SceneCameras(Scene& scene) : scene_(scene) {}
    const std::vector<Camera*>& all() {
        if (version_ != scene_.structureVersion()) {
            cameras_.clear();
            scene_.forEachObject([&](SceneObject& o) {
                for (const auto& c : o.components())
                    if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
            });
            version_ = scene_.structureVersion();
        }
        return cameras_;
    }

  private:
    Scene& scene_;
    std::vector<Camera*> cameras_;
    uint64_t version_ = ~uint64_t(0);
};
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

Camera* Camera::main(Scene& scene) {
    for (Camera* cam : scene.service<SceneCameras>().all())
        if (cam->object().isActive() && cam->isMain && cam->isActive()) return cam;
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
