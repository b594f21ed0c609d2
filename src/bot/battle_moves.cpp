// PlayerBot in the battle: panels, picking what to go for, and driving, walking and firing at it.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "battle/end_point_action.h"
#include "battle/game_manager.h"
#include "battle/objective_panel_controller.h"
#include "bot/player_bot.h"
#include "bot/screen.h"
#include "combat/damage_controller.h"
#include "combat/mech_ai_controller.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/physics.h"
#include "platform/tracks/mobile_dashboard.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "vehicle/left_joystick_player_controller.h"
#include "vehicle/mouse_orbit_improved.h"
#include "vehicle/transformer.h"

namespace iron {

namespace {

/// Distance at which the tank stops to shoot, and the robot stops walking.
constexpr float kTankFireRange = 45;
constexpr float kRobotFireRange = 30;
/// Coins nearer than this are worth the detour while no enemy is near.
constexpr float kCoinDetour = 14;
/// A target this much higher or lower than the tank is out of its level gun's reach.
constexpr float kTankReachHeight = 3.5f;
/// Shots at one target without a hit before the bot tries the robot.
constexpr int kMissesBeforeRobot = 3;

float yawOf(Vec3 v) {
    return (std::atan2(v.x, v.z) * math::kRadToDeg);
}

/// Degrees to turn right (negative: left) from `forward` to face `to`, seen from above.
float turnTo(Vec3 forward, Vec3 to) {
    return math::deltaAngle(yawOf(forward), yawOf(to));
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// The health a player sees on an enemy's bar; below 0 once it is destroyed.
/// Controls move in steps a thumb can tell apart; finer changes would only fill recordings.
float quantised(float v) {
    return std::round(v * 20.0f) / 20.0f;
}

float healthOf(const SceneObject& o) {
    if (auto* m = o.get<MechAIController>()) return m->isDead ? -1 : m->HitPoints;
    if (auto* d = o.get<DamageController>()) return d->isDestroyed() ? -1 : d->HitPoints;
    return -1;
}

SceneObject* at(const std::vector<ObjectRef>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

}  // namespace

void PlayerBot::resetBattle() {
    zones_.clear();
    enemies_.clear();
    coins_.clear();
    nextSurveyFrame_ = 0;
    grid_ = NavGrid{};
    path_.clear();
    drive_ = {};
    stick_ = look_ = {};
    stickHeld_ = false;
    stuckFrames_ = reverseUntil_ = 0;
    shotsAtTarget_ = 0;
    target_ = nullptr;
    endSeenFrame_ = -1;
}

void PlayerBot::drive(InputContext& input, float throttle, float steering, float brake) {
    Drive d{throttle, steering, brake};
    if (d == drive_) return;  // a thumb that stays put sends nothing new
    drive_ = d;
    act(BotAction::drive(throttle, steering, brake), input);
}

void PlayerBot::stick(InputContext& input, Vec2 deflection) {
    if (deflection.lengthSq() == 0) {
        if (stickHeld_) act(BotAction::release(), input);
        stickHeld_ = false;
        return;
    }
    if (stickHeld_ && stick_.x == deflection.x && stick_.y == deflection.y) return;
    stick_ = deflection;
    stickHeld_ = true;
    act(BotAction::stick(deflection), input);
}

void PlayerBot::look(InputContext& input, Vec2 axes) {
    if (look_.x == axes.x && look_.y == axes.y) return;
    look_ = axes;
    act(BotAction::look(axes), input);
}

bool PlayerBot::panels(Scene& scene, InputContext& input) {
    GameManager* gm = GameManager::instance.get();
    if (gm && (screen::shown(gm->GameCompletePanel.get()) ||
               screen::shown(gm->GameOverPanel.get()) || screen::shown(gm->TimeUpPanel.get()))) {
        if (!battleOver_) {
            battleOver_ = true;
            endSeenFrame_ = frame_;
        }
        if (goal_.idle) {
            done_ = true;
            return true;
        }
        if (frame_ < endSeenFrame_ + 60) return true;  // reads the reward first
        if (screen::shown(gm->RateNowPanel.get()) && screen::button(scene, "later")) {
            tap(scene, input, "later");
            return true;
        }
        if (screen::button(scene, "next"))
            tap(scene, input, "next");
        else
            complain("the battle's end panel shows no \"next\"");
        return true;
    }
    if (ObjectivePanelController* obj = ObjectivePanelController::instance.get();
        obj && screen::shown(obj->OKButton.get())) {
        drive(input, 0, 0, 0);
        stick(input, {});
        look(input, {});
        if (Button* ok = obj->OKButton->get<Button>()) {
            if (frame_ >= nextTapFrame_) {
                if (auto point = screen::tapPoint(scene, *ok)) {
                    act(BotAction::press(*point, ok->object().name()), input);
                    nextTapFrame_ = frame_ + 12;
                } else {
                    complain("the objective panel's OK button is covered");
                }
            }
        }
        return true;
    }
    if (gm && screen::shown(gm->GamePausePanel.get())) {
        if (!goal_.idle) tap(scene, input, "resume");
        return true;
    }
    return goal_.idle;
}

void PlayerBot::battle(Scene& scene, InputContext& input) {
    if (panels(scene, input)) return;
    GameManager* gm = GameManager::instance.get();
    Transformer* tf = Transformer::instance.get();
    if (!gm || !tf) return;
    const int form = Transformer::PlayerIndex;
    SceneObject* body = at(form == 0 ? tf->TankObject : tf->RobotObject, goal_.vehicle);
    if (!body || !body->isActive()) {
        // Between forms (the change is playing), or gone: hands off the controls.
        drive(input, 0, 0, 0);
        stick(input, {});
        look(input, {});
        return;
    }
    const Vec3 me = body->position();

    // What is where: looked over twice a second, as a player glances at the minimap.
    if (frame_ >= nextSurveyFrame_) {
        nextSurveyFrame_ = frame_ + 30;
        if (zones_.empty())
            scene.forEachObject([&](SceneObject& o) {
                if (o.get<EndPointAction>()) zones_.emplace_back(&o);
            });
        enemies_.clear();
        for (SceneObject* e : scene.findAllWithTag("Enemy")) enemies_.emplace_back(e);
        coins_.clear();
        for (SceneObject* c : scene.findAllWithTag("Coin")) coins_.emplace_back(c);
    }
    // What to go for: the save zone once it is open, else the nearest enemy still standing.
    SceneObject* zone = nullptr;
    for (const ObjectRef& z : zones_)
        if (!zone && z.get() && z->isActive()) zone = z.get();
    SceneObject* enemy = nullptr;
    float enemyDistance = 1e9f;
    if (!zone)
        for (const ObjectRef& ref : enemies_) {
            SceneObject* e = ref.get();
            if (!e || !e->isActive()) continue;
            if (healthOf(*e) <= 0) continue;
            float d = distance(flat(e->position()), flat(me));
            if (d < enemyDistance) {
                enemyDistance = d;
                enemy = e;
            }
        }
    if (enemy != target_) {
        target_ = enemy;
        shotsAtTarget_ = 0;
        targetHealth_ = enemy ? healthOf(*enemy) : 0;
    } else if (enemy && healthOf(*enemy) < targetHealth_) {
        targetHealth_ = healthOf(*enemy);
        shotsAtTarget_ = 0;  // a hit: the gun reaches it
    }

    Vec3 goal = zone ? zone->position() : enemy ? enemy->position() : me;
    const SceneObject* goalObject = zone ? zone : enemy;
    if (std::getenv("IRONSHIFT_BOT_TRACE") && frame_ % 60 == 0) {
        std::ostringstream t;
        t << "bot: frame " << frame_ << " form " << form << " at " << me << " facing "
          << body->forward() << " goal " << goal
          << (enemy ? " enemy " + enemy->path() : std::string()) << " health "
          << (enemy ? healthOf(*enemy) : 0) << " shots " << shotsAtTarget_ << " kills "
          << gm->Kills;
        log::plain(t.str());
    }
    bool engage = enemy != nullptr;
    if (!zone && (!enemy || enemyDistance > kTankFireRange)) {
        for (const ObjectRef& ref : coins_) {
            SceneObject* c = ref.get();
            if (!c || !c->isActive()) continue;
            float d = distance(flat(c->position()), flat(me));
            if (d < kCoinDetour && d < distance(flat(goal), flat(me))) {
                goal = c->position();
                goalObject = c;
                engage = false;
            }
        }
    }
    if (goalObject != lastGoal_) {
        lastGoal_ = goalObject;
        blockedAims_ = 0;
        bestDistance_ = 1e9f;
        bestFrame_ = frame_;
        aimFrames_ = 0;
    }
    if (!zone && !enemy && goal == me) {
        drive(input, 0, 0, 1);
        stick(input, {});
        return;
    }

    // The robot's cannon pitches with the camera and stands taller; the tank's gun does not,
    // but the tank is quicker over open ground. Change to the robot when the tank cannot get
    // its shot (out of the gun's height, misses, a sight that stays blocked), back once no
    // enemy is near.
    const float height = goal.y - me.y;
    const bool robotWanted = form == 0
                                 ? engage && enemyDistance < kTankFireRange &&
                                       (goal_.robotFights || std::fabs(height) > kTankReachHeight ||
                                        shotsAtTarget_ >= kMissesBeforeRobot || blockedAims_ > 0)
                                 : engage && enemyDistance < kTankFireRange + 20;
    if (frame_ >= nextTransformFrame_ && (form == 1) != robotWanted) {
        SceneObject* btnObject = at(tf->TransformBtns, form == 0 ? 0 : 1);
        Button* btn = btnObject ? btnObject->get<Button>() : nullptr;
        if (btn && screen::shown(btnObject) && btn->interactable) {
            if (auto point = screen::tapPoint(scene, *btn)) {
                drive(input, 0, 0, 1);
                stick(input, {});
                look(input, {});
                act(BotAction::press(*point, btnObject->name()), input);
                nextTransformFrame_ = frame_ + 60 * 8;
                shotsAtTarget_ = 0;
                return;
            }
        }
    }
    if (form == 0)
        tank(scene, input, *body, goal, goalObject, engage);
    else
        robot(scene, input, *body, goal, goalObject, engage);
}

namespace {

bool isEnemy(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->hasTag("Enemy")) return true;
    return false;
}

/// What a player sees down a line: true when the first thing from `from` toward `to` is an
/// enemy (or nothing stands in the way).
bool lineToEnemy(Scene& scene, Vec3 from, Vec3 to, const SceneObject& self) {
    const Vec3 d = to - from;
    const float length = d.length();
    if (length < 1e-3f) return true;
    RayHit hit;
    RayOptions options;
    options.ignore = &self;
    if (!physics::rayCast(scene, from, d * (1 / length), length + 2, hit, options)) return true;
    return isEnemy(hit.collider ? &hit.collider->object() : hit.object);
}

/// Free way ahead along `yaw` for a vehicle `halfWidth` wide, up to `reach`: rays from the
/// middle and both sides.
float freeWay(Scene& scene, const SceneObject& self, Vec3 at, float yaw, float halfWidth,
              float reach, const SceneObject* goal) {
    const Vec3 dir{std::sin(yaw * math::kDegToRad), 0, std::cos(yaw * math::kDegToRad)};
    const Vec3 side{dir.z, 0, -dir.x};
    float free = reach;
    RayOptions options;
    options.ignore = &self;
    for (float offset : {-halfWidth, 0.0f, halfWidth}) {
        RayHit hit;
        if (!physics::rayCast(scene, at + side * offset, dir, reach, hit, options)) continue;
        const SceneObject* o = hit.collider ? &hit.collider->object() : hit.object;
        if (goal && o && (o == goal || o->isDescendantOf(*goal))) continue;
        free = std::min(free, hit.distance);
    }
    return free;
}

}  // namespace

float PlayerBot::steerAround(Scene& scene, const SceneObject& body, Vec3 goal,
                             const SceneObject* goalObject, float halfWidth) {
    const Vec3 me = body.position();
    const float want = yawOf(flat(goal - me));
    const float dist = distance(flat(goal), flat(me));
    const float reach = math::clamp(dist, 6.0f, 22.0f);
    const Vec3 eye = me + Vec3::up() * 1.3f;
    // The way straight to the goal first, then ever wider turns, the side tried last first.
    static constexpr float kOffsets[] = {0, 15, 30, 45, 60, 80, 100, 125, 150};
    float best = want, bestFree = -1;
    for (float offset : kOffsets) {
        for (int side : {1, -1}) {
            if (offset == 0 && side == -1) continue;
            const float yaw = want + offset * float(side * avoidSide_);
            const float free = freeWay(scene, body, eye, yaw, halfWidth, reach, goalObject);
            if (free >= reach - 0.01f) {
                if (offset > 0) avoidSide_ = side * avoidSide_;
                return math::deltaAngle(yawOf(body.forward()), yaw);
            }
            if (free > bestFree) {
                bestFree = free;
                best = yaw;
            }
        }
    }
    return math::deltaAngle(yawOf(body.forward()), best);
}

Vec3 PlayerBot::waypoint(Scene& scene, Vec3 me, Vec3 goal) {
    // The map changes little (wrecks appear): look at it again now and then.
    if (!grid_.built() || frame_ - gridFrame_ > 60 * 20) {
        grid_.build(scene);
        gridFrame_ = frame_;
        pathFrame_ = -1000;
    }
    if (frame_ - pathFrame_ >= 30 || distance(flat(goal), flat(pathGoal_)) > 4 || path_.empty()) {
        path_ = grid_.path(me, goal);
        pathFrame_ = frame_;
        pathGoal_ = goal;
    }
    while (path_.size() > 1 && distance(flat(path_.front()), flat(me)) < 3.5f)
        path_.erase(path_.begin());
    if (path_.empty()) return goal;
    // A few cells ahead, so the turns come smoothly.
    return path_[std::min<size_t>(2, path_.size() - 1)];
}

void PlayerBot::tank(Scene& scene, InputContext& input, SceneObject& body, Vec3 goal,
                     const SceneObject* goalObject, bool engage) {
    stick(input, {});
    look(input, {});
    const Vec3 me = body.position();
    const float dist = distance(flat(goal), flat(me));
    const float turn = turnTo(body.forward(), flat(goal - me));

    // Stuck against something: back off turning, then try again.
    if (frame_ < reverseUntil_) {
        drive(input, -1, avoidSide_ > 0 ? -1.0f : 1.0f, 0);
        lastPosition_ = me;
        return;
    }
    // Stuck: the drive asks for movement or a turn and the hull does neither.
    const float yawNow = yawOf(body.forward());
    if (std::fabs(drive_.throttle) > 0.3f || std::fabs(drive_.steering) > 0.25f) {
        const bool moved = distance(me, lastPosition_) > 0.02f ||
                           std::fabs(math::deltaAngle(lastYaw_, yawNow)) > 0.1f;
        stuckFrames_ = moved ? 0 : stuckFrames_ + 1;
        if (stuckFrames_ > 60) {
            stuckFrames_ = 0;
            reverseUntil_ = frame_ + 50;
            avoidSide_ = -avoidSide_;
        }
    } else {
        stuckFrames_ = 0;
    }
    lastPosition_ = me;
    lastYaw_ = yawNow;
    // No nearer to the goal in six seconds: back off and plan again.
    if (dist < bestDistance_ - 1.5f) {
        bestDistance_ = std::min(bestDistance_, dist);
        bestFrame_ = frame_;
    }
    if (frame_ - bestFrame_ > 360) {
        bestFrame_ = frame_;
        bestDistance_ = dist;
        reverseUntil_ = frame_ + 60;
        avoidSide_ = -avoidSide_;
        pathFrame_ = -1000;
    }

    MobileDashboard* dash = MobileDashboard::instance();
    TankGun* gun = dash ? dash->gun() : nullptr;
    SceneObject* muzzle =
        gun ? (gun->muzzle.get() ? gun->muzzle.get() : gun->mainGun.get()) : nullptr;
    if (engage && dist < kTankFireRange && muzzle && frame_ >= repositionUntil_ &&
        lineToEnemy(scene, muzzle->position(), goal + Vec3::up() * 1.0f, body)) {
        // In sight and in range: stand, turn the hull onto it, fire when the sight is on an enemy.
        const bool aligned = std::fabs(turn) < 8;
        float steer = math::clamp(turn / 20.0f, -1.0f, 1.0f);
        if (std::fabs(turn) > 1.5f && std::fabs(steer) < 0.3f) steer = turn > 0 ? 0.3f : -0.3f;
        drive(input, quantised(dist > 30 && aligned ? 0.4f : 0.0f), quantised(steer),
              aligned && dist <= 30 ? 1.0f : 0.0f);
        RayHit hit;
        RayOptions options;
        options.ignore = &body;
        const bool onEnemy = physics::rayCast(scene, muzzle->position(), muzzle->forward(),
                                              kTankFireRange + 10, hit, options) &&
                             isEnemy(hit.collider ? &hit.collider->object() : hit.object);
        if (onEnemy && gun && !gun->isReloading() && frame_ >= nextFireFrame_) {
            if (tap(scene, input, "TankFireButton")) {
                ++shotsAtTarget_;
                nextFireFrame_ = frame_ + 20;
                aimFrames_ = 0;
            }
        }
        bestFrame_ = frame_;  // standing to shoot is not being stuck
        bestDistance_ = dist;
        // Aimed a long while and never had it in the sight: something low is in the way.
        if (++aimFrames_ > 60 * 5) {
            aimFrames_ = 0;
            ++blockedAims_;
            repositionUntil_ = frame_ + 90;
        }
        return;
    }
    const Vec3 next = waypoint(scene, me, goal);
    const float steerTurn = grid_.built() ? turnTo(body.forward(), flat(next - me))
                                          : steerAround(scene, body, goal, goalObject, 1.9f);
    const float steer = math::clamp(steerTurn / 25.0f, -1.0f, 1.0f);
    const float throttle = std::fabs(steerTurn) > 70   ? 0.15f
                           : std::fabs(steerTurn) > 35 ? 0.5f
                                                       : 1.0f;
    drive(input, quantised(throttle), quantised(steer), 0);
}

void PlayerBot::robot(Scene& scene, InputContext& input, SceneObject& body, Vec3 goal,
                      const SceneObject* goalObject, bool engage) {
    drive(input, 0, 0, 0);
    MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
    if (!orbit) {
        stick(input, {0, engage ? 0.0f : 1.0f});
        return;
    }
    const Vec3 eye = orbit->object().position() + Vec3::up();
    const float dist = distance(flat(goal), flat(body.position()));
    const bool inSight =
        engage && dist < kRobotFireRange + 15 &&
        lineToEnemy(scene, body.position() + Vec3::up() * 1.5f, goal + Vec3::up(), body);
    Vec3 aimAt = goal + Vec3::up();
    if (!inSight) {
        // On the way: the camera looks where the robot should walk.
        const Vec3 next = waypoint(scene, body.position(), goal);
        const float yaw = grid_.built() ? yawOf(flat(next - body.position()))
                                        : yawOf(body.forward()) +
                                              steerAround(scene, body, goal, goalObject, 0.9f);
        aimAt = orbit->object().position() +
                Vec3{std::sin(yaw * math::kDegToRad), 0, std::cos(yaw * math::kDegToRad)} * 20;
    }
    const Vec3 to = aimAt - eye;
    const float yawError = turnTo(orbit->object().forward(), flat(to));
    // A positive pitch looks down.
    const float wantPitch =
        inSight ? std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * math::kRadToDeg : 8.0f;
    const float pitchError = wantPitch - orbit->y;
    auto axis = [](float error, float full) {
        if (std::fabs(error) < 0.4f) return 0.0f;
        return quantised(math::clamp(error / full, -1.0f, 1.0f));
    };
    look(input, {axis(yawError, 20), -axis(pitchError, 12)});

    const bool walk = !inSight || dist > kRobotFireRange;
    stick(input, walk && std::fabs(yawError) < 45 ? Vec2{0, 1} : Vec2{});

    if (!inSight) return;
    auto* walker = body.get<LeftJoystickPlayerController>();
    Button* fire = walker ? walker->FireButton.get() : nullptr;
    const Image* cross = orbit->CrossHair.get();
    const bool onEnemy =
        cross ? cross->color == Color::red() : std::fabs(yawError) < 2 && std::fabs(pitchError) < 2;
    const Image* fill = fire ? fire->object().get<Image>() : nullptr;
    const bool loaded = !fill || fill->fillAmount() >= 1;
    if (fire && onEnemy && loaded && frame_ >= nextFireFrame_ && frame_ >= nextTapFrame_) {
        if (auto point = screen::tapPoint(scene, *fire)) {
            act(BotAction::press(*point, fire->object().name()), input);
            ++shotsAtTarget_;
            nextFireFrame_ = frame_ + 30;
        }
    }
}

}  // namespace iron
