// Vector, rotation and colour arithmetic, done by glm under the engine's conventions.
#include "platform/core/math.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

namespace iron {
namespace {

// Works out the vector, rotation and colour operations too long for the header. Quaternion
// building, matrix conversion and slerp pass through glm by way of toGlm and fromGlm, while the
// simpler steps are plain float arithmetic. Angles are degrees outside and radians only inside the
// trigonometric calls. The quaternion comparisons and blends read the dot product as the cosine of
// half the angle, so they expect unit quaternions.
glm::vec3 toGlm(Vec3 v) {
    return {v.x, v.y, v.z};
}
glm::quat toGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quat fromGlm(glm::quat q) { return {q.w, q.x, q.y, q.z}; }

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-6 rounds to exactly 360
// when 360 is added, and the last test turns that into 0.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Vec3 lerpClamped(Vec3 a, Vec3 b, float t) { return lerp(a, b, math::clamp01(t)); }

float angleBetween(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.lengthSq() * b.lengthSq());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float c = math::clamp(dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * math::kRadToDeg;
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.length();
    // Returning the target itself avoids overshoot and lets callers compare for arrival; the
    // tiny-length test guards the division.
    if (len <= maxStep || len < 1e-12f) return to;
    return from + d / len * maxStep;
}

// Z first, then X, then Y: the combined rotation is Y * X * Z.
Quat Quat::euler(Vec3 deg) {
    glm::quat qx = glm::angleAxis(deg.x * math::kDegToRad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(deg.y * math::kDegToRad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(deg.z * math::kDegToRad, glm::vec3(0, 0, 1));
    return fromGlm(glm::normalize(qy * qx * qz));
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n.isZero()) return identity();
    return fromGlm(glm::angleAxis(degrees * math::kDegToRad, toGlm(n)));
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.isZero()) return identity();
    Vec3 r = cross(up, f).normalized();
    // With forward and up both +Y, the fallback gives right as -X and, below, up as +Z.
    if (r.isZero()) {
        // Looking straight along `up`: any right axis will do, pick one that is stable.
        r = cross(std::abs(f.y) < 0.99f ? Vec3::up() : Vec3::forward(), f).normalized();
    }
    Vec3 u = cross(f, r);
    // The columns are where the X, Y and Z axes end up, so the order right, up, forward matters.
    glm::mat3 m(toGlm(r), toGlm(u), toGlm(f));
    return fromGlm(glm::normalize(glm::quat_cast(m)));
}

Vec3 Quat::eulerAngles() const {
    glm::mat3 m = glm::mat3_cast(glm::normalize(toGlm(*this)));
    // glm indexes the column first; this lets the formulas below use row and column.
    auto R = [&](int row, int col) { return m[col][row]; };
    // In Y * X * Z this element is minus the sine of x; the clamp keeps asin defined.
    float sx = math::clamp(-R(1, 2), -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    if (std::abs(sx) < 0.99999f) {
        // Both arguments carry the same positive factor, the cosine of x, which cancels in atan2.
        // Near 90 degrees it vanishes, hence the other branch.
        ay = std::atan2(R(0, 2), R(2, 2));
        az = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Gimbal lock: fold the roll into the yaw.
        az = 0.0f;
        ay = std::atan2(-R(2, 0), R(0, 0));
    }
    // asin gives -90 to 90, so a pitch of -30 comes back as 330.
    return {wrap360(ax * math::kRadToDeg), wrap360(ay * math::kRadToDeg),
            wrap360(az * math::kRadToDeg)};
}

bool Quat::operator==(Quat o) const {
    // The absolute value makes q and -q equal. The tolerance accepts rotations up to about 0.16
    // degrees apart.
    float d = std::abs(w * o.w + x * o.x + y * o.y + z * o.z);
    return d > 1.0f - 1e-6f;
}

float angleBetween(Quat a, Quat b) {
    float d = std::min(std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z), 1.0f);
    return 2.0f * std::acos(d) * math::kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
    return fromGlm(glm::normalize(glm::slerp(toGlm(a), toGlm(b), math::clamp01(t))));
}

Quat lerp(Quat a, Quat b, float t) {
    t = math::clamp01(t);
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // Negating b when the dot product is negative blends along the shorter arc.
    float s = d < 0 ? -1.0f : 1.0f;
    Quat q{a.w + (s * b.w - a.w) * t, a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
           a.z + (s * b.z - a.z) * t};
    return q.normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle < 1e-6f) return to;
    // For rotations 90 degrees apart and a step of 30, t is 1/3. slerp clamps a negative step to
    // 0, which leaves the rotation at `from`.
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

bool Color::operator==(const Color& o) const {
    auto near = [](float p, float q) { return std::abs(p - q) < 1e-5f; };
    return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
}

Color lerp(Color a, Color b, float t) {
    t = math::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace math {

float repeat(float t, float length) {
    if (length <= 0) return 0.0f;
    // floor rounds down, so negatives wrap upwards: -30 over 360 gives -30 + 360 = 330.
    return math::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    if (length <= 0) return 0.0f;
    float r = repeat(t, length * 2.0f);
    // For t = 5 and length 4, r is 5 and the result is 4 - 1 = 3, on the way back down.
    return length - std::abs(r - length);
}

float deltaAngle(float a, float b) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000; the fixed floor of 8e-7
    // keeps comparisons near zero workable.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-7f * 8);
}

}  // namespace math

std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << "(" << q.w << "; " << q.x << ", " << q.y << ", " << q.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace iron
