// Registration of the physics components and their designer fields.
#include "platform/engine/registry.h"
#include "platform/physics/physics.h"

namespace iron {

// Declared by hand because physics.h does not offer it; name and signature must match the
// definition in namespace iron, or the link fails.
void registerPhysicsChecks();  // physics_checks.cpp

void registerPhysicsComponents() {
    registerPhysicsChecks();
    // The check looks components up by the strings "Body" and "Collider", so renaming either here
    // means renaming it in registerPhysicsChecks too.
    registry().add<Body>("Body", [](TypeBuilder<Body>& t) {
        // Stored as written, even when unusable: usableMass turns zero, negative or non-finite
        // values into 1, so a mass of -5 counts as 1.
        t.field("mass", &Body::mass);
        t.field("useGravity", &Body::useGravity);
        t.field("isKinematic", &Body::isKinematic);
        t.field("freezeRotation", &Body::freezeRotation);
        t.field("drag", &Body::drag);
        t.field("angularDrag", &Body::angularDrag);
        t.field("centerOfMass", &Body::centerOfMass);
        t.method("WakeUp", &Body::wakeUp);
    });
    // The shared part of the five shapes below, which take it in through inherit<Collider>() and
    // add only their own dimensions.
    registry().add<Collider>("Collider", [](TypeBuilder<Collider>& t) {
        t.field("isTrigger", &Collider::isTrigger);
        t.field("center", &Collider::center);
        t.field("friction", &Collider::friction);
        t.field("bounciness", &Collider::bounciness);
        // Registered under a capitalised name, as WakeUp is, so a lookup by the C++ spelling
        // "refresh" would not match this string.
        t.method("Refresh", &Collider::refresh);
    });
    registry().add<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.inherit<Collider>();
        t.field("size", &BoxCollider::size);
    });
    registry().add<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
        t.inherit<Collider>();
        t.field("radius", &SphereCollider::radius);
    });
    registry().add<CapsuleCollider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
        t.inherit<Collider>();
        t.field("radius", &CapsuleCollider::radius);
        t.field("height", &CapsuleCollider::height);
        t.field("direction", &CapsuleCollider::direction);
    });
    registry().add<TerrainCollider>("TerrainCollider", [](TypeBuilder<TerrainCollider>& t) {
        t.inherit<Collider>();
        t.field("columns", &TerrainCollider::columns);
        t.field("rows", &TerrainCollider::rows);
        t.field("size", &TerrainCollider::size);
        t.field("heights", &TerrainCollider::heights);
    });
    registry().add<MeshCollider>("MeshCollider", [](TypeBuilder<MeshCollider>& t) {
        t.inherit<Collider>();
        t.field("vertices", &MeshCollider::vertices);
        t.field("triangles", &MeshCollider::triangles);
        // The alternative to triangles; forEachScenery reports the bounds of each box separately
        // rather than one box around them all.
        t.field("boxCenters", &MeshCollider::boxCenters);
        t.field("boxSizes", &MeshCollider::boxSizes);
    });
}

}  // namespace iron
