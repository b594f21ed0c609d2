// PlayerHitFeedback: what the player sees and hears of hits on their own vehicle.
//
// On the battle's interface. Each hit on the player flashes the screen's red edge and shows a
// marker on a ring round the screen's centre, turned toward where the shot came from as the
// main camera sees it; both fade in real time, so they finish over a frozen game-over screen.
// While the armour is below `LowArmourFraction` of the battle's starting health the edge
// pulses and the warning sound plays (when "Sound" is 1): once when it drops below, then every
// `WarningRepeatSeconds` of battle time. Only what is drawn and heard changes: play does not.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/structure_watch.h"
#include "platform/engine/values.h"

namespace iron {

class Image;

class PlayerHitFeedback : public Component {
  public:
    /// The one in the battle, set on activation; hits are told to it.
    static inline Ref<PlayerHitFeedback> instance;

    /// The red frame round the screen: its images flash on a hit and pulse on low armour.
    ObjectRef EdgeFlash;
    /// An interface object anchored at the screen's centre: placed on the ring toward the
    /// shooter after a hit.
    ObjectRef HitMarker;
    /// The low-armour warning, played on the source of this object.
    Media<AudioClip> WarningClip;
    Ref<AudioSource> thisSource;

    float FlashSeconds = 0.35f;
    float FlashAlpha = 0.6f;
    float MarkerSeconds = 1.2f;
    /// The marker ring's radius in canvas units.
    float MarkerRadius = 190;
    float LowArmourFraction = 0.25f;
    /// The low-armour pulse: its strongest alpha and pulses a second.
    float PulseAlpha = 0.35f;
    float PulsesPerSecond = 1.5f;
    float WarningRepeatSeconds = 4;

    /// Below `fraction` of `full` and not yet destroyed.
    static bool isLowArmour(float health, float full, float fraction);

    void onActivate() override;
    void onDeactivate() override;
    void onFirstFrame() override;
    void onLateFrame() override;

    /// One hit on the player, from a shot that came from `from` (world position).
    void playerHit(Vec3 from);
    /// Seconds of flash and marker left (0 when none shows).
    float flashLeft() const { return flashLeft_; }
    float markerLeft() const { return markerLeft_; }
    bool lowArmour() const { return low_; }
    /// How often the warning has been played this battle.
    int warningsPlayed() const { return warnings_; }

    static void describe(TypeBuilder<PlayerHitFeedback>& t);

  private:
    void updateLowArmour();
    void placeMarker();
    struct Images;
    const std::vector<Image*>& imagesUnder(SceneObject& target, Images& images);
    void setAlpha(const ObjectRef& target, Images& images, float alpha);

    float flashLeft_ = 0;
    float markerLeft_ = 0;
    float pulseClock_ = 0;
    float warningClock_ = 0;
    bool low_ = false;
    int warnings_ = 0;
    Vec3 shotFrom_;
    // The images under each of the two panels, looked up again only when the scene's
    // structure changed or the field points elsewhere.
    struct Images {
        const SceneObject* target = nullptr;
        StructureWatch watch;
        std::vector<Image*> list;
    };
    Images flashImages_, markerImages_;
};

}  // namespace iron
