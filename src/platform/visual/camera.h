// Camera: the viewpoint the scene is drawn from, and where a world point lands on its screen.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

class Scene;

/// A perspective camera looking along its object's forward axis (+Z), up along its up axis.
class Camera : public Component {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    /// Marks the camera that screen-space game code (markers, aiming) measures against.
    bool isMain = false;
    /// What the drawing clears the screen to behind the sky.
    Color background = Color(0.2f, 0.25f, 0.3f, 1);

    /// The first active main camera of `scene` in scene order, or null when none is active.
    static Camera* main(Scene& scene);
    /// The main camera of the running scene, or null.
    static Camera* main();

    /// Where `world` lands in this camera's view: x and y from 0 at the bottom-left to 1 at the
    /// top-right of the screen, z the depth in front of the camera in metres (negative behind
    /// it). Points off-screen give values outside 0..1; nothing is clamped.
    Vec3 worldToViewport(Vec3 world) const;
    /// Viewport x and y times the screen size in pixels; z stays the depth.
    Vec3 worldToScreen(Vec3 world, Vec2 screenSize) const;

    /// Width over height of the viewport all cameras draw into; the window keeps it current.
    static float viewportAspect();
    /// Refuses (with an error line) anything that is not a positive finite number.
    static void setViewportAspect(float aspect);
    static constexpr float kDefaultAspect = 16.0f / 9.0f;

    void onCreate() override;
};

}  // namespace iron
