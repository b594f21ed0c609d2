// The physics module: bodies, colliders, trigger volumes, contacts and ray casts, over Bullet.
//
// What it offers: the `Body` component (mass, gravity, kinematic, frozen rotation, velocity,
// forces and explosion pushes, moves applied at the physics step), the colliders
// `BoxCollider`, `SphereCollider`, `CapsuleCollider`, `TerrainCollider` (height field with
// heightAt) and `MeshCollider` (fixed triangles or box lists), each of which can be a
// trigger volume, collision ignoring between two colliders, ray casts with a maximum length
// returning the closest hit, sphere casts (a ball swept along a line) and `CameraClearance`,
// which keeps a following camera out of the scenery. Fast small bodies are swept (continuous
// collision) so a shell does not pass through a thin wall.
//
// Who calls it, when: game components add bodies and colliders and call them from any
// callback on the main thread. Each scene has one `PhysicsWorld`, made when the first body or
// collider joins; the frame loop steps it at 0.02 s after every onPhysicsTick, then it calls
// onContact / onTriggerEntry on every component of both objects, once when a contact or an
// entry begins, with the other collider, its body, its object (the object owning that body,
// or the collider's own object when it has none) and the contact points. A callback may
// switch off or remove objects; later callbacks of removed colliders are dropped.
//
// What it keeps: nothing process-wide beyond the registered component types. The same world
// built the same way and given the same inputs steps the same way, run after run.
#pragma once

#include "platform/engine/contact.h"
#include "platform/physics/body.h"
#include "platform/physics/camera_clearance.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_cast.h"
#include "platform/physics/terrain_collider.h"

namespace iron {

/// Registers Body, Collider and the five colliders with their designer fields, and the check
/// `ironshift check` runs on them. Call once at start-up (and in tests) before any of them is
/// added or loaded; safe to call twice.
void registerPhysicsComponents();

/// What the physics refuses in the designer fields of `component` (a Body or a collider) when
/// it joins the world, or for a body's mass replaces by 1; nothing for a usable one or any
/// other component. The object's scale is not looked at (a scale of 0 is refused at load
/// only). The world and `ironshift check` both go by it.
std::optional<PhysicsFieldProblem> physicsFieldProblem(const Component& component);

}  // namespace iron
