// Vectors, rotations and colours the game sees, with the engine's axis and angle conventions.
//
// Left-handed, +Y up, +Z forward, +X right; metres and degrees at every interface. Euler
// angles (x, y, z) rotate about Z first, then X, then Y. A positive x angle pitches the
// forward axis down, a positive y angle turns it right seen from above. glm does the work
// underneath; nothing outside math.cpp sees it.
#pragma once

#include <cmath>
#include <cstdint>
#include <iosfwd>

namespace iron {

/// Squared length below which a vector counts as zero (and two vectors as equal).
inline constexpr float kVectorEpsilonSq = 1e-10f;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }

    constexpr float lengthSq() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSq()); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec3 normalized() const {
        const float len = length();
        if (len < 1e-12f) return zero();
        return *this / len;
    }
    /// The 1e-10 rule: the squared length of the difference is below kVectorEpsilonSq.
    bool operator==(Vec3 o) const { return (*this - o).lengthSq() < kVectorEpsilonSq; }
    bool isZero() const { return lengthSq() < kVectorEpsilonSq; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// Cross product in the left-handed frame: cross(right, up) == forward.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
/// Linear interpolation with t clamped to [0, 1].
Vec3 lerpClamped(Vec3 a, Vec3 b, float t);
/// Unsigned angle between two directions in degrees, 0 to 180 (0 when either is zero).
float angleBetween(Vec3 a, Vec3 b);
/// Moves `from` toward `to` by at most `maxStep`.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr float lengthSq() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSq()); }
    bool operator==(Vec2 o) const { return (*this - o).lengthSq() < kVectorEpsilonSq; }
};

/// A rotation as a unit quaternion (w, x, y, z).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    constexpr Quat() = default;
    constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
    static constexpr Quat identity() { return {}; }

    /// Rotation from Euler angles in degrees: about Z first, then X, then Y.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    /// Rotation of `degrees` about `axis` (turning +Z toward +X for a positive angle about +Y).
    static Quat angleAxis(float degrees, Vec3 axis);
    /// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
    /// A zero forward gives the identity.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    /// Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) == *this.
    Vec3 eulerAngles() const;
    // The four below are written out here, term for term as glm works them, so that they
    // inline into the transform code that calls them many times a frame; the results are the
    // same to the bit.
    Quat inverse() const {
        const float d = (w * w + x * x) + (y * y + z * z);
        return {w / d, -x / d, -y / d, -z / d};
    }
    /// Unit length; a zero quaternion gives the identity.
    Quat normalized() const {
        const float len = std::sqrt((w * w + x * x) + (y * y + z * z));
        if (len <= 0.0f) return {};
        const float inv = 1.0f / len;
        return {w * inv, x * inv, y * inv, z * inv};
    }

    Quat operator*(Quat q) const {
        return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x};
    }
    Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 uv{u.y * v.z - v.y * u.z, u.z * v.x - v.z * u.x, u.x * v.y - v.x * u.y};
        const Vec3 uuv{u.y * uv.z - uv.y * u.z, u.z * uv.x - uv.z * u.x, u.x * uv.y - uv.x * u.y};
        return v + ((uv * w) + uuv) * 2.0f;
    }
    /// Same rotation (q and -q are the same rotation).
    bool operator==(Quat o) const;

    Vec3 forward() const { return *this * Vec3::forward(); }
    Vec3 up() const { return *this * Vec3::up(); }
    Vec3 right() const { return *this * Vec3::right(); }
};

/// Angle in degrees between two rotations, 0 to 180.
float angleBetween(Quat a, Quat b);
/// Spherical interpolation with t clamped to [0, 1], along the shorter arc.
Quat slerp(Quat a, Quat b, float t);
/// Normalised linear interpolation with t clamped to [0, 1].
Quat lerp(Quat a, Quat b, float t);
/// Turns `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

/// A colour with red, green, blue and alpha from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color& o) const;
};

Color lerp(Color a, Color b, float t);

/// Math helpers over floats; angles in degrees.
namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// `t` wrapped into [0, length) and mirrored on every other period: 0 → length → 0 → ...
float pingPong(float t, float length);
/// `t` wrapped into [0, length).
float repeat(float t, float length);
/// Shortest signed difference from angle a to angle b, in (-180, 180].
float deltaAngle(float a, float b);
float moveTowards(float from, float to, float maxStep);
bool approximately(float a, float b);
}  // namespace math

std::ostream& operator<<(std::ostream& os, Vec3 v);
std::ostream& operator<<(std::ostream& os, Vec2 v);
std::ostream& operator<<(std::ostream& os, Quat q);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace iron
