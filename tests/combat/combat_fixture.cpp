// The code-built battle pieces the combat tests use.
#include "combat_fixture.h"

#include "battle/battle.h"
#include "battle/game_manager.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle.h"

namespace iron::test {

// Builds the battle pieces and reads back what a battle leaves behind. Battle state, vehicle
// state, preferences, mixer and random numbers are shared by the whole process, so the constructor
// puts them in a known state before a test adds anything. Results are found by looking through the
// scene's root objects and the list of sounds the output recorded.
Media<AudioClip> clipNamed(const std::string& name, float seconds) {
    // One channel, so one sample per frame: 0.5 s gives 22050. A fraction of a frame is cut off.
    auto frames = size_t(seconds * 44100);
    return Media<AudioClip>(
        AudioClip::fromFloats(name, 44100, 1, std::vector<float>(frames, 0.25f)));
}

CombatTest::CombatTest(float frameStep) : h(frameStep) {
    registerCombatComponents();
    registerBattleComponents();
    registerVehicleComponents();
    resetBattleState();
    resetVehicleState();
    PrefsStore::resetShared();
    // A fixed seed gives each test the same run of random numbers.
    Random::shared().seed(7);
    Mixer::shared().reset();
    out.start(Mixer::shared(), nullptr);
    // Ties the sound to the engine's frames, so a clip's length can be counted in steps.
    out.followFrames(h.engine());
    explosion = makeTemplate("Explosion");
    wreck = makeTemplate("Wreck");
}

// This body runs before the members are destroyed, so the output stops while the engine it follows
// still exists.
CombatTest::~CombatTest() {
    out.stop();
    resetBattleState();
    resetVehicleState();
    PrefsStore::resetShared();
}

TemplateRef CombatTest::makeTemplate(const std::string& name) {
    auto root = std::make_shared<SceneObject>(name);
    // Keeps the tree alive as long as the fixture, since no scene owns it.
    templates_.push_back(root);
    return TemplateRef(name + ".json", root);
}

GameManager& CombatTest::makeManager() {
    SceneObject& holder = h.make("Manager");
    holder.setActive(false);
    auto& gm = holder.add<GameManager>();
    SceneObject& canvas = h.make("PopUp", &holder);
    canvas.setActive(false);
    gm.EnemyDamage = &h.make("EnemyDamage", &canvas).add<Text>();
    gm.OtherCanvas = ObjectRef(canvas);
    gm.TargetsRemaining = &h.make("TargetsRemaining", &holder).add<Text>();
    gm.TotalKills = 10;
    gm.DeadReplacement = wreck;
    // Set by hand, as the holder is switched off.
    GameManager::instance = Ref<GameManager>(&gm);
    manager = &gm;
    return gm;
}

Transformer& CombatTest::makePlayer(Vec3 tankAt, Vec3 robotAt) {
    SceneObject& holder = h.make("Transformer");
    auto& t = holder.add<Transformer>();
    tank = &h.make("Tank");
    tank->setTag("Player");
    tank->setPosition(tankAt);
    robot = &h.make("Robot");
    robot->setTag("Player");
    robot->setPosition(robotAt);
    robot->setActive(false);
    t.TankObject = {ObjectRef(tank)};
    t.RobotObject = {ObjectRef(robot)};
    return t;
}

std::vector<std::string> CombatTest::popUps() {
    std::vector<std::string> texts;
    for (auto& root : h.scene().roots()) {
        // The original canvas sits under the holder and is no root, so just the shown copies are
        // read.
        if (root->name() != "PopUp" || !root->isActive() || root->isRemoved()) continue;
        if (auto* label = root->getInChildren<Text>()) texts.push_back(label->text);
    }
    return texts;
}

int CombatTest::countRoots(const std::string& name) {
    int n = 0;
    for (auto& root : h.scene().roots())
        if (root->name() == name && root->isActive() && !root->isRemoved()) ++n;
    return n;
}

Contact CombatTest::contactWith(SceneObject& other, Vec3 point) {
    Contact c;
    c.otherObject = &other;
    c.points.push_back({point, Vec3::up()});
    return c;
}

size_t CombatTest::timesHeard(const std::string& clip) const {
    return out.playedClip(clip).size();
}

void CombatTest::setPref(const std::string& key, int value) {
    PrefsStore::shared().write(key, value);
}

}  // namespace iron::test
