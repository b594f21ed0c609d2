// Registration of the visual components and the material loader.
#include "platform/engine/registry.h"
#include "platform/visual/visual.h"

namespace iron {

void registerVisualComponents() {
    // The viewport aspect is static and shared by all cameras, so it is not among a camera's
    // registered fields.
    registry().add<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView);
        t.field("nearClip", &Camera::nearClip);
        t.field("farClip", &Camera::farClip);
        t.field("isMain", &Camera::isMain);
        t.field("background", &Camera::background);
    });
    registry().add<Light>("Light", [](TypeBuilder<Light>& t) {
        t.field("color", &Light::color);
        t.field("intensity", &Light::intensity);
        t.field("directional", &Light::directional);
        t.field("range", &Light::range);
    });
    registry().add<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
        // The labels carry no values, so their position is what ties them to MeshShape. They stand
        // in the order of its enumerators; a new shape has to go into both lists at the same
        // place.
        t.enumField("shape", &MeshRenderer::shape,
                    {"Box", "Cylinder", "Sphere", "Capsule", "Cone", "Plane", "Terrain"});
        t.field("size", &MeshRenderer::size);
        t.field("material", &MeshRenderer::material);
        t.field("color", &MeshRenderer::color);
        t.field("castShadows", &MeshRenderer::castShadows);
    });
    registry().add<ParticleRenderer>("ParticleRenderer", [](TypeBuilder<ParticleRenderer>& t) {
        // In the order of ParticleEffect's enumerators, under the same rule as the shape labels
        // above.
        t.enumField("effect", &ParticleRenderer::effect,
                    {"Explosion", "Smoke", "MuzzleFlash", "BurnMark"});
        t.field("maxParticleSize", &ParticleRenderer::maxParticleSize);
        t.field("color", &ParticleRenderer::color);
        t.field("duration", &ParticleRenderer::duration);
        t.field("looping", &ParticleRenderer::looping);
        t.field("emissionRate", &ParticleRenderer::emissionRate);
        t.field("particleLifetime", &ParticleRenderer::particleLifetime);
        t.field("playOnActivate", &ParticleRenderer::playOnActivate);
        t.field("realTime", &ParticleRenderer::realTime);
        // The clock and the playing flag are private and not registered, so emission state changes
        // through these two methods, or through playOnActivate when the object becomes active.
        t.method("play", &ParticleRenderer::play);
        t.method("stop", &ParticleRenderer::stop);
    });
    registry().add<SkySettings>("SkySettings", [](TypeBuilder<SkySettings>& t) {
        t.field("material", &SkySettings::material);
    });
    // The registry takes loaders without a type, so the material is passed on as a pointer to
    // const void. The cast shares the original ownership, so the Material is still destroyed as a
    // Material. A failed load stays null through the cast, with error already filled in.
    registry().setMediaLoader(
        Material::kMediaKind, [](const std::string& path, std::string* error) {
            return std::static_pointer_cast<const void>(loadMaterial(path, error));
        });
}

// Puts back the aspect ratio and leaves the registrations alone.
void resetVisualState() {
    Camera::setViewportAspect(Camera::kDefaultAspect);
}

}  // namespace iron
