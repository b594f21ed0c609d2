// The code-built battle pieces the combat tests use: a manager for pop-ups and kills, the
// player's two forms under a transformer, effect templates, and a recorded sound output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/combat.h"
#include "platform/audio/audio.h"
#include "platform/engine/contact.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "testkit/harness.h"

namespace iron {

class GameManager;
class Transformer;

namespace test {

/// A clip of `seconds` that the recorded output names `name`.
Media<AudioClip> clipNamed(const std::string& name, float seconds = 0.5f);

class CombatTest : public testing::Test {
  protected:
    explicit CombatTest(float frameStep = 1.0f / 60.0f);
    ~CombatTest() override;

    /// A manager on a switched-off object, made the battle's `instance`: it shows pop-ups,
    /// counts kills (10 needed, so no save zone starts) and holds the wreck template.
    GameManager& makeManager();
    /// A transformer with one vehicle: the tank "Tank" at `tankAt`, the robot "Robot" (off)
    /// at `robotAt`, both tagged "Player".
    Transformer& makePlayer(Vec3 tankAt = {}, Vec3 robotAt = {});
    /// A template tree (not in the scene) named `name`, to copy.
    TemplateRef makeTemplate(const std::string& name);

    /// The texts of the pop-ups on screen, oldest first.
    std::vector<std::string> popUps();
    /// How many active root objects are called `name`.
    int countRoots(const std::string& name);
    /// A contact of the projectile with `other` at `point`.
    static Contact contactWith(SceneObject& other, Vec3 point = {});
    /// How often the recorded output heard `clip` start.
    size_t timesHeard(const std::string& clip) const;
    void setPref(const std::string& key, int value);

    Harness h;
    NullAudioOutput out;
    GameManager* manager = nullptr;
    SceneObject* tank = nullptr;
    SceneObject* robot = nullptr;
    TemplateRef explosion;
    TemplateRef wreck;

  private:
    std::vector<std::shared_ptr<SceneObject>> templates_;
};

}  // namespace test
}  // namespace iron
