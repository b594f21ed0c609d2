// PlayerBot: plays the game as a person would, through taps, the joystick, the camera drag and the
// drive.
//
// It looks at the running scene the way a player looks at the screen (which buttons are up,
// where the enemies, coins and the save zone are, what the crosshair shows) and answers with
// BotActions, which it does through the input layers and hands to `onAction` (a recorder).
// From the menu it picks the environment, the vehicle and the level, and continues past the
// loading screen; in the battle it drives and fires at the enemies, turns into the robot when
// the tank's gun cannot reach a target, takes coins on its way, presses OK on the objective
// panels and drives into the save zone; at the end it presses "next" and is done once the
// level screen is back. An idle bot only presses OK, so the battle runs without a player.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bot/bot_action.h"
#include "bot/nav_grid.h"
#include "platform/core/math.h"
#include "platform/engine/handle.h"
#include "platform/input/input_source.h"

namespace iron {

class DamageController;
class MechAIController;
class Scene;
class SceneObject;

struct BotGoal {
    int32_t mode = 1;
    int32_t level = 1;
    int32_t vehicle = 0;
    /// Only presses OK on objective panels (a battle with nobody at the controls).
    bool idle = false;
    /// Fights every enemy in robot form (a designer trying the robot out); it still drives
    /// between fights in the tank.
    bool robotFights = false;
};

class PlayerBot : public InputSource {
  public:
    using ActionSink = std::function<void(const BotAction&)>;
    explicit PlayerBot(BotGoal goal, ActionSink onAction = {});

    void poll(InputContext& input) override;

    /// The bot has seen the battle's end panel.
    bool battleOver() const { return battleOver_; }
    /// Back on the level screen after the battle (an idle bot: the battle is over).
    bool done() const { return done_; }
    /// Why the bot cannot go on (a button it needs is missing or covered); empty while fine.
    const std::string& trouble() const { return trouble_; }

  private:
    // player_bot.cpp
    void act(const BotAction& action, InputContext& input);
    /// Taps the shown button called `name`; false when there is none that a finger can reach.
    bool tap(Scene& scene, InputContext& input, const std::string& name);
    void complain(const std::string& what);
    // menu_moves.cpp
    void menu(Scene& scene, InputContext& input);
    bool garage(Scene& scene, InputContext& input);
    bool levelScreen(Scene& scene, InputContext& input);
    // battle_moves.cpp
    void battle(Scene& scene, InputContext& input);
    bool panels(Scene& scene, InputContext& input);
    void tank(Scene& scene, InputContext& input, SceneObject& body, Vec3 goal,
              const SceneObject* goalObject, bool engage);
    void robot(Scene& scene, InputContext& input, SceneObject& body, Vec3 goal,
               const SceneObject* goalObject, bool engage);
    /// Where the robot's crosshair ray would start with the robot standing at `at` and its
    /// camera turned onto `target` (the camera sits over the robot's shoulder, behind it).
    Vec3 crosshairOrigin(const SceneObject& body, Vec3 at, Vec3 target) const;
    /// A place within firing range of `target` from which both the robot's cannon and its
    /// crosshair see it, on free ground, not one tried before for this target, and as near
    /// as can be; nothing when there is none.
    std::optional<Vec3> firingSpot(Scene& scene, const SceneObject& body, Vec3 target);
    /// A place on free ground well back from `target`, on the side of `me`, from where a target
    /// that nothing can see may be waited for; nothing when there is none.
    std::optional<Vec3> drawOutSpot(Vec3 me, Vec3 target) const;
    /// Leaves the place the robot stands for the nearest firing spot against `target` not
    /// tried yet; after several, leaves that target alone for a while.
    void moveToFire(Scene& scene, const SceneObject& body, Vec3 target);
    /// Degrees to turn (right positive) for a way toward `goal` that nothing blocks, looking
    /// ahead with rays for a body `halfWidth` wide; `goalObject` itself does not block.
    float steerAround(Scene& scene, const SceneObject& body, Vec3 goal,
                      const SceneObject* goalObject, float halfWidth);
    /// The next point on the way to `goal`, planned over the grid (the goal itself when there
    /// is no grid or no way).
    Vec3 waypoint(Scene& scene, Vec3 me, Vec3 goal);
    /// The tank is wedged: it backs out, its nose swinging to the freer side (another way out
    /// each time it is wedged again in the same place), then plans its way again.
    void backOut(Scene& scene, const SceneObject& body);
    void drive(InputContext& input, float throttle, float steering, float brake);
    void stick(InputContext& input, Vec2 deflection);
    void look(InputContext& input, Vec2 axes);
    void resetBattle();
    /// The coin worth fetching on the way to `goal`, if any: little detour, time to spare, not
    /// under the guns of this frame's standing enemies (`standing_`).
    SceneObject* coinOnTheWay(Vec3 me, Vec3 goal, bool zoneOpen, float enemyDistance);

    BotGoal goal_;
    ActionSink onAction_;
    int frame_ = 0;
    /// No tap before this frame: a person takes a moment to look at a new screen.
    int nextTapFrame_ = 0;
    std::string lastScene_;
    bool battleStarted_ = false;
    bool battleOver_ = false;
    bool done_ = false;
    bool levelChosen_ = false;
    int garageSteps_ = 0;
    std::string trouble_;

    // The battle's state of mind.
    struct Drive {
        float throttle = 0, steering = 0, brake = 0;
        bool operator==(const Drive&) const = default;
    } drive_;
    Vec2 stick_, look_;
    bool stickHeld_ = false;
    int stuckFrames_ = 0;
    int reverseUntil_ = 0;
    /// After backing off: steer by rays rather than straight at the grid's next point.
    int feelUntil_ = 0;
    /// Where the hull stood and faced when it last moved or turned, and where backing out began.
    Vec3 lastPosition_;
    float lastYaw_ = 0;
    Vec3 backedFrom_;
    /// Back-outs in a row from about the same place; each tries another way out.
    int backOutTry_ = 0;
    int shotsAtTarget_ = 0;
    const SceneObject* target_ = nullptr;
    const SceneObject* lastGoal_ = nullptr;
    int goalFrame_ = 0;
    /// Frames a coin may take to fetch before it is given up, and the coins given up.
    int coinPatience_ = 0;
    std::vector<const SceneObject*> skippedCoins_;
    /// The most health seen in this battle: its start.
    float fullHealth_ = 0;
    float targetHealth_ = 0;
    int nextTransformFrame_ = 0;
    int nextFireFrame_ = 0;
    int endSeenFrame_ = -1;
    /// The side obstacles were last passed on: 1 right, -1 left.
    int avoidSide_ = 1;
    /// An enemy seen at the last look around, with what tells its health (looked up once).
    struct SeenEnemy {
        explicit SeenEnemy(SceneObject* e);
        /// As its bar shows it; below 0 once it is destroyed (or it has no health at all).
        float health() const;
        ObjectRef object;
        Ref<MechAIController> mech;
        Ref<DamageController> damage;
    };
    /// What the bot saw at its last look around: save zones, enemies, coins.
    std::vector<ObjectRef> zones_, coins_;
    std::vector<SeenEnemy> enemies_;
    /// The enemies still standing this frame: where they are seen from above and their health,
    /// for picking the target and for the coins' check of what is under their guns.
    struct Standing {
        SceneObject* object;
        Vec3 at;
        float health;
    };
    std::vector<Standing> standing_;
    int nextSurveyFrame_ = 0;
    /// The battlefield as the bot knows it, and its way to the current goal.
    NavGrid grid_;
    int gridFrame_ = -1;
    std::vector<Vec3> path_;
    int pathFrame_ = -1000;
    Vec3 pathGoal_;
    /// Frames spent aiming without a shot; past a few seconds the bot moves to see better.
    int aimFrames_ = 0;
    int blockedAims_ = 0;
    int repositionUntil_ = 0;
    /// Robot form: frames spent standing to fire since a shot last landed or the crosshair was
    /// last red; past a few seconds it walks to another firing spot.
    int robotAimFrames_ = 0;
    std::optional<Vec3> firingSpot_;
    int firingSpotUntil_ = 0;
    std::vector<Vec3> triedSpots_;
    /// The firing spot is a step back from a target nothing sees; once there, the robot waits
    /// for the target until the frame given.
    bool drawingOut_ = false;
    int waitUntil_ = 0;
    int spotsTried_ = 0;
    /// A target nothing landed on from several spots, passed over until the frame given.
    const SceneObject* leftAlone_ = nullptr;
    int leftAloneUntil_ = 0;
    /// Progress toward the goal: the nearest it came and when.
    float bestDistance_ = 1e9f;
    int bestFrame_ = 0;
};

}  // namespace iron
