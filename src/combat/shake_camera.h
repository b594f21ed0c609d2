// ShakeCamera: a ping-pong wobble of an object's world rotation, mostly a roll of about 10°.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace iron {

class ShakeCamera : public Component {
  public:
    /// The x, y and z components of the object's world rotation as a quaternion (not its
    /// Euler angles), captured on the first frame. Set by the code.
    float xPos = 0;
    float yPos = 0;
    float zPos = 0;

    void onFirstFrame() override;
    /// With t the game clock × 100, the world rotation becomes the Euler angles
    /// (p(t, xPos), p(t, yPos), p(t, zPos + 10)), p ping-ponging between 0 and its length.
    /// A length of 0 or below gives the angle 0. When nothing draws and the object carries
    /// only drawn pieces (a swinging sign), it is left still.
    void onFrame() override;

    /// The ping-pong of the wobble: rises from 0 to `length` as t grows by `length`, falls
    /// back over the next `length`, and so on; 0 for a length of 0 or below.
    static float wobble(float t, float length);

    static void describe(TypeBuilder<ShakeCamera>& t);
};

}  // namespace iron
