// World matrices of drawn meshes, and the smoothing of moving bodies between physics steps.
#include "platform/render/mesh_pose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene_object.h"
#include "platform/physics/body.h"

namespace iron::render {

namespace {

glm::quat toGlm(Quat q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}

// The nearest dynamic body carrying `o` (on it or a parent), or null.
const Body* movingBodyOf(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->parent())
        if (const Body* b = at->get<Body>()) return b->isKinematic || !b->isInWorld() ? nullptr : b;
    return nullptr;
}

}  // namespace

glm::mat4 modelMatrix(const SceneObject& o, Vec3 scaleBy) {
    return glm::translate(glm::mat4(1), render::toGlm(o.position())) *
           glm::mat4_cast(toGlm(o.rotation())) *
           glm::scale(glm::mat4(1), render::toGlm(scale(o.lossyScale(), scaleBy)));
}

glm::mat4 smoothed(const SceneObject& o, const glm::mat4& model) {
    const Body* body = movingBodyOf(o);
    if (!body) return model;
    const SceneObject& bo = body->object();
    glm::mat4 actual = glm::translate(glm::mat4(1), render::toGlm(bo.position())) *
                       glm::mat4_cast(toGlm(bo.rotation()));
    glm::mat4 smooth = glm::translate(glm::mat4(1), render::toGlm(body->interpolatedPosition())) *
                       glm::mat4_cast(toGlm(body->interpolatedRotation()));
    return smooth * glm::inverse(actual) * model;
}

}  // namespace iron::render
