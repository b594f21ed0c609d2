// Camera: finding the main camera and projecting world points into its viewport.
#include "platform/visual/camera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {
float gAspect = Camera::kDefaultAspect;

/// The cameras a live scene has created, so the main camera, asked for every frame, is found
/// without walking thousands of objects. A camera joins when it is created (the first time its
/// object is active) and reads as empty once removed.
class SceneCameras : public SceneService {
  public:
    explicit SceneCameras(Scene&) {}
    void add(Camera& camera) { cameras_.emplace_back(camera); }
    /// Drops the removed ones; the rest in the order they were created.
    const std::vector<Ref<Camera>>& all() {
        std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
        return cameras_;
    }

  private:
    std::vector<Ref<Camera>> cameras_;
};

/// The path of sibling indices from the root down to `o`.
void placeOf(const SceneObject& o, std::vector<int>& path) {
    path.clear();
    for (const SceneObject* at = &o; at; at = at->parent()) path.push_back(at->siblingIndex());
    std::reverse(path.begin(), path.end());
}

/// True when `a` comes before `b` in scene order (parents before children, then siblings in
/// order, then components in order on one object).
bool comesBefore(const Camera& a, const Camera& b) {
    if (&a.object() == &b.object()) {
        for (const auto& c : a.object().components()) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    std::vector<int> pa, pb;
    placeOf(a.object(), pa);
    placeOf(b.object(), pb);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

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
    if (Scene* s = scene(); s && s->isLive()) s->service<SceneCameras>().add(*this);
}

Camera* Camera::main(Scene& scene) {
    if (!scene.isLive()) {
        // Nothing has been created yet: look through the objects themselves.
        Camera* first = nullptr;
        scene.forEachObject([&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* cam = dynamic_cast<Camera*>(c.get());
                    cam && !first && isMainCandidate(*cam))
                    first = cam;
        });
        return first;
    }
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : scene.service<SceneCameras>().all()) {
        Camera* cam = ref.get();
        if (isMainCandidate(*cam) && (!first || comesBefore(*cam, *first))) first = cam;
    }
    return first;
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
