// PlayerBot in the battle: panels, picking what to go for, and driving, walking and firing at it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "battle/end_point_action.h"
#include "battle/game_manager.h"
#include "battle/objective_panel_controller.h"
#include "battle/player_health_controller.h"
#include "battle/timer_controller.h"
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

/// Distance within which an enemy counts as near: the tank turns into the robot for a shot it
/// cannot get, and leaves coins alone.
constexpr float kTankFireRange = 45;
/// An enemy nearer than this is too close for the robot's shot.
constexpr float kTooCloseToFire = 6;
/// The robot the tank turned into for a shot it could not get walks this near to fire.
constexpr float kRobotCloseRange = 30;
/// Both forms open fire from as far as this on whatever they have in their sight, standing:
/// enemy guns reach less far than the player's, so a long shot is a shot nobody answers.
constexpr float kSightRange = 62;
/// Metres a coin may add to the way to the goal while the clock has plenty left; coins
/// farther than the reach are not seen.
constexpr float kCoinDetour = 30;
constexpr float kCoinReach = 45;
/// With the save zone open: an enemy this near the bot, and nearer the zone than the bot, is
/// fought before it drives on, unless the countdown is down to the seconds given or the zone is
/// this near.
constexpr float kGuardsTheWay = 55;
constexpr float kZoneRushSeconds = 40;
constexpr float kZoneRushMetres = 15;
/// A coin this near an enemy still standing is under its guns.
constexpr float kCoinGuard = 70;
/// A target this much higher or lower than the tank is out of its level gun's reach.
constexpr float kTankReachHeight = 3.5f;
/// Firing spots the robot tries against one target before it leaves that one for a while, and
/// how much farther than it is such a target counts meanwhile.
constexpr int kSpotsPerTarget = 3;
constexpr float kLeaveAloneMetres = 150;
/// A target seen from no firing spot stands inside something: the robot steps this far back from
/// it and waits the seconds given for it to come out after it, as enemies that walk do.
constexpr float kDrawOutMetres = 36;
constexpr int kDrawOutWaitFrames = 60 * 8;
/// Metres nearer another enemy must be before the bot turns from the one it is going for.
constexpr float kKeepTargetMetres = 10;
/// Shots at one target without a hit before the bot tries the robot.
constexpr int kMissesBeforeRobot = 3;
/// A wedged tank backs out this far (a hull's length and more), for at most the frames given.
constexpr float kBackOutMetres = 7;
constexpr int kBackOutFrames = 60 * 3;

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

float healthOf(const MechAIController* m, const DamageController* d) {
    if (m) return m->isDead ? -1 : m->HitPoints;
    if (d) return d->isDestroyed() ? -1 : d->HitPoints;
    return -1;
}

float healthOf(const SceneObject& o) {
    return healthOf(o.get<MechAIController>(), o.get<DamageController>());
}

SceneObject* at(const std::vector<ObjectRef>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

}  // namespace

PlayerBot::SeenEnemy::SeenEnemy(SceneObject* e)
    : object(e), mech(e->get<MechAIController>()), damage(e->get<DamageController>()) {}

float PlayerBot::SeenEnemy::health() const {
    return healthOf(mech.get(), damage.get());
}

void PlayerBot::resetBattle() {
    zones_.clear();
    enemies_.clear();
    coins_.clear();
    skippedCoins_.clear();
    lastGoal_ = nullptr;
    fullHealth_ = 0;
    nextSurveyFrame_ = 0;
    grid_ = NavGrid{};
    path_.clear();
    drive_ = {};
    stick_ = look_ = {};
    stickHeld_ = false;
    stuckFrames_ = reverseUntil_ = feelUntil_ = backOutTry_ = 0;
    shotsAtTarget_ = 0;
    target_ = nullptr;
    robotAimFrames_ = 0;
    spotsTried_ = 0;
    leftAlone_ = nullptr;
    firingSpot_.reset();
    triedSpots_.clear();
    drawingOut_ = false;
    waitUntil_ = 0;
    endSeenFrame_ = -1;
    // Room for what a battle on the busiest level holds, made while the battle loads, so that
    // looking around, planning and picking spots allocate nothing once it runs.
    zones_.reserve(16);
    enemies_.reserve(128);
    standing_.reserve(128);
    coins_.reserve(256);
    skippedCoins_.reserve(64);
    path_.reserve(1024);
    triedSpots_.reserve(64);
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
    // The objective panel covers the controls from the moment it shows, while its text is still
    // being typed and before its OK button comes up: hands off until it is gone.
    if (ObjectivePanelController* obj = ObjectivePanelController::instance.get();
        obj && (screen::shown(obj->ObjPanel.get()) || screen::shown(obj->OKButton.get()))) {
        drive(input, 0, 0, 0);
        stick(input, {});
        look(input, {});
        if (Button* ok =
                screen::shown(obj->OKButton.get()) ? obj->OKButton->get<Button>() : nullptr) {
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

SceneObject* PlayerBot::coinOnTheWay(Vec3 me, Vec3 goal, bool zoneOpen, float enemyDistance) {
    // Fighting comes first: no coin while an enemy is within the gun's range.
    if (!zoneOpen && enemyDistance < kTankFireRange) return nullptr;
    // The detour a coin may cost: generous while the clock has plenty left, none near the end.
    const TimerController* timer = TimerController::instance.get();
    const float left = timer ? timer->time : 0;
    const float budget = left > 100 ? kCoinDetour : left > 60 ? kCoinDetour / 2 : 0;
    if (budget <= 0) return nullptr;
    // Badly hurt, it goes straight for what wins the battle.
    fullHealth_ = std::max(fullHealth_, PlayerHealthController::PlayerHealth);
    if (PlayerHealthController::PlayerHealth < fullHealth_ * 0.4f) return nullptr;
    // A coin being fetched stays the choice while it is still worth it, so the bot does not
    // turn back and forth between two.
    SceneObject* best = nullptr;
    float bestDetour = budget;
    const float direct = distance(flat(goal), flat(me));
    for (const ObjectRef& ref : coins_) {
        SceneObject* c = ref.get();
        if (!c || !c->isActive()) continue;
        const Vec3 where = flat(c->position());
        const float there = distance(where, flat(me));
        if (there > kCoinReach) continue;
        if (std::find(skippedCoins_.begin(), skippedCoins_.end(), c) != skippedCoins_.end())
            continue;
        // Not under the guns of an enemy still standing.
        if (std::any_of(standing_.begin(), standing_.end(),
                        [&](const Standing& e) { return distance(e.at, where) < kCoinGuard; }))
            continue;
        float detour = there + distance(flat(goal), where) - direct;
        if (c == lastGoal_) detour -= 4;
        if (detour < bestDetour) {
            bestDetour = detour;
            best = c;
        }
    }
    return best;
}

namespace {
constexpr int kMapRaysPerFrame = 256;
}  // namespace

void PlayerBot::battle(Scene& scene, InputContext& input) {
    // The first map takes a couple of thousand rays: cast them a few hundred a frame from the
    // start, as the first frame that needs the map must not stall. An idle bot never drives,
    // so it needs no map.
    if (!goal_.idle && !grid_.built()) grid_.prepare(scene, kMapRaysPerFrame);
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
    // What to go for: the nearest enemy still standing; once the save zone is open, the zone,
    // but an enemy near the bot and ahead of it is fought first (one left standing by the zone
    // shoots at a tank driving past it) while the clock allows and the zone is not a few metres
    // off.
    SceneObject* zone = nullptr;
    for (const ObjectRef& z : zones_)
        if (!zone && z.get() && z->isActive()) zone = z.get();
    const TimerController* timer = TimerController::instance.get();
    const bool fightOnTheWay = zone && timer && timer->time > kZoneRushSeconds &&
                               distance(flat(zone->position()), flat(me)) > kZoneRushMetres;
    // The enemies still standing, where they are and their health, once this frame.
    standing_.clear();
    for (const SeenEnemy& seen : enemies_) {
        SceneObject* e = seen.object.get();
        if (!e || !e->isActive()) continue;
        const float health = seen.health();
        if (health > 0) standing_.push_back({e, flat(e->position()), health});
    }
    SceneObject* enemy = nullptr;
    float enemyDistance = 1e9f, enemyRank = 1e9f, enemyHealth = 0;
    if (!zone || fightOnTheWay) {
        const Vec3 zoneAt = zone ? flat(zone->position()) : Vec3{};
        for (const Standing& st : standing_) {
            SceneObject* e = st.object;
            float d = distance(st.at, flat(me));
            // With the zone open, only one near the bot and nearer the zone than it: ahead.
            if (zone && (d > kGuardsTheWay || distance(st.at, zoneAt) > distance(flat(me), zoneAt)))
                continue;
            // One it could not hit from several spots waits while the others are fought.
            if (e == leftAlone_ && frame_ < leftAloneUntil_) d += kLeaveAloneMetres;
            // The one it is going for stays the choice until another is clearly nearer: two
            // about as far off would otherwise take turns, and the bot would only turn between
            // them.
            const float rank = e == target_ ? d - kKeepTargetMetres : d;
            if (rank < enemyRank) {
                enemyRank = rank;
                enemyDistance = d;
                enemy = e;
                enemyHealth = st.health;
            }
        }
    }
    if (enemy != target_) {
        target_ = enemy;
        shotsAtTarget_ = 0;
        targetHealth_ = enemy ? enemyHealth : 0;
        robotAimFrames_ = 0;
        spotsTried_ = 0;
        firingSpot_.reset();
        triedSpots_.clear();
        drawingOut_ = false;
        waitUntil_ = 0;
    } else if (enemy && enemyHealth < targetHealth_) {
        targetHealth_ = enemyHealth;
        shotsAtTarget_ = 0;  // a hit: the gun reaches it
        robotAimFrames_ = 0;
        spotsTried_ = 0;
    }

    Vec3 goal = enemy ? enemy->position() : zone ? zone->position() : me;
    const SceneObject* goalObject = enemy ? enemy : zone;
    static const bool traced = std::getenv("IRONSHIFT_BOT_TRACE") != nullptr;
    if (traced && frame_ % 60 == 0) {
        std::ostringstream t;
        t << "bot: frame " << frame_ << " form " << form << " at " << me << " facing "
          << body->forward() << " goal " << goal
          << (enemy ? " enemy " + enemy->path() : std::string()) << " health "
          << (enemy ? healthOf(*enemy) : 0) << " shots " << shotsAtTarget_ << " kills " << gm->Kills
          << " own health " << PlayerHealthController::PlayerHealth << " drive " << drive_.throttle
          << "," << drive_.steering << "," << drive_.brake << " stick " << stick_.x << ","
          << stick_.y;
        log::plain(t.str());
    }
    bool engage = enemy != nullptr;
    if (SceneObject* coin = coinOnTheWay(me, goal, zone && !enemy, enemyDistance)) {
        goal = coin->position();
        goalObject = coin;
        engage = false;
    }
    if (goalObject != lastGoal_) {
        // A coin the bot went for and did not get in time is left where it is.
        if (lastGoal_ && lastGoal_->hasTag("Coin") && lastGoal_->isActive() &&
            frame_ - goalFrame_ > coinPatience_)
            skippedCoins_.push_back(lastGoal_);
        lastGoal_ = goalObject;
        goalFrame_ = frame_;
        if (goalObject && goalObject->hasTag("Coin"))
            coinPatience_ = 60 * (6 + int(distance(flat(goal), flat(me)) / 3));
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
        grid_.path(me, goal, path_);  // into the storage the last way had
        pathFrame_ = frame_;
        pathGoal_ = goal;
    }
    while (path_.size() > 1 && distance(flat(path_.front()), flat(me)) < 3.5f)
        path_.erase(path_.begin());
    if (path_.empty()) return goal;
    // A few cells ahead, so the turns come smoothly.
    return path_[std::min<size_t>(2, path_.size() - 1)];
}

void PlayerBot::backOut(Scene& scene, const SceneObject& body) {
    stuckFrames_ = 0;
    // Wedged again where it was last: the last way out did not work, try the next.
    backOutTry_ = distance(flat(body.position()), flat(backedFrom_)) < 3 ? backOutTry_ + 1 : 0;
    backedFrom_ = body.position();
    reverseUntil_ = frame_ + kBackOutFrames;
    // The nose swings to the side with more room (the other one on the third try); where both
    // have as much, the other side from last time.
    const Vec3 eye = body.position() + Vec3::up() * 1.3f;
    const float yaw = yawOf(body.forward());
    const float right = freeWay(scene, body, eye, yaw + 90, 1.0f, 15, nullptr);
    const float left = freeWay(scene, body, eye, yaw - 90, 1.0f, 15, nullptr);
    avoidSide_ = std::fabs(right - left) > 1 ? (right > left ? 1 : -1) : -avoidSide_;
    if (backOutTry_ % 4 == 2) avoidSide_ = -avoidSide_;
    // The way over the grid ran it into something: plan again, and feel the way with rays for a
    // while.
    pathFrame_ = -1000;
    feelUntil_ = reverseUntil_ + 60 * 4;
}

void PlayerBot::tank(Scene& scene, InputContext& input, SceneObject& body, Vec3 goal,
                     const SceneObject* goalObject, bool engage) {
    stick(input, {});
    look(input, {});
    const Vec3 me = body.position();
    const float dist = distance(flat(goal), flat(me));
    const float turn = turnTo(body.forward(), flat(goal - me));

    // Backing out. First try: straight back while the hull is still between whatever holds
    // it, then the nose swings to the freer side; done once clear, or when something behind
    // stops it too. Wedged again in the same place, it backs turning all the way, to one side
    // and then the other, and last drives forward turning (it hangs on something behind).
    if (frame_ < reverseUntil_) {
        const int way = backOutTry_ % 4;
        const float backed = distance(flat(me), flat(backedFrom_));
        const bool stalled =
            way == 0 && frame_ > reverseUntil_ - kBackOutFrames + 40 && backed < 0.3f;
        if (backed < kBackOutMetres && !stalled) {
            const bool straight = way == 0 && backed < kBackOutMetres / 2;
            drive(input, way == 3 ? 1.0f : -1.0f, straight ? 0.0f : float(avoidSide_), 0);
            return;
        }
        reverseUntil_ = frame_;
        stuckFrames_ = 0;
        lastPosition_ = me;
    }
    // Wedged: the drive asks for movement or a turn and the hull has neither gone anywhere nor
    // turned for a second; it only shakes where it is.
    const float yawNow = yawOf(body.forward());
    const bool asksToMove = drive_.brake == 0 && (std::fabs(drive_.throttle) > 0.3f ||
                                                  std::fabs(drive_.steering) > 0.25f);
    if (!asksToMove || distance(flat(me), flat(lastPosition_)) > 0.6f ||
        std::fabs(math::deltaAngle(lastYaw_, yawNow)) > 12) {
        stuckFrames_ = 0;
        lastPosition_ = me;
        lastYaw_ = yawNow;
    } else if (++stuckFrames_ > 60) {
        backOut(scene, body);
        return;
    }
    // No nearer to the goal in six seconds: back off and plan again.
    if (dist < bestDistance_ - 1.5f) {
        bestDistance_ = std::min(bestDistance_, dist);
        bestFrame_ = frame_;
    }
    if (frame_ - bestFrame_ > 360) {
        bestFrame_ = frame_;
        bestDistance_ = dist;
        backOut(scene, body);
        return;
    }

    MobileDashboard* dash = MobileDashboard::instance();
    TankGun* gun = dash ? dash->gun() : nullptr;
    SceneObject* muzzle =
        gun ? (gun->muzzle.get() ? gun->muzzle.get() : gun->mainGun.get()) : nullptr;
    // Long shots that keep missing (a wall's edge, a ledge takes them), or a sight that stayed
    // off the target from afar (the hull tilted on a slope, something low in the way): it closes
    // in instead, where the robot can take the shot. Aiming again from as far would only go round
    // between standing to aim and moving off a little. Only the tank that leaves the fighting to
    // the robot does so: the tank that fights itself keeps its long shots (closing in cost it
    // more battles on the later levels than it won).
    const bool blockedFromAfar = goal_.robotFights && blockedAims_ >= 1;
    const float fireRange =
        shotsAtTarget_ < kMissesBeforeRobot && !blockedFromAfar ? kSightRange : kTankFireRange;
    if (engage && dist < fireRange && muzzle && frame_ >= repositionUntil_ &&
        lineToEnemy(scene, muzzle->position(), goal + Vec3::up() * 1.0f, body)) {
        // In sight and in range: stand, turn the hull onto it, fire when the sight is on an enemy.
        const bool aligned = std::fabs(turn) < 8;
        float steer = math::clamp(turn / 20.0f, -1.0f, 1.0f);
        if (std::fabs(turn) > 1.5f && std::fabs(steer) < 0.3f) steer = turn > 0 ? 0.3f : -0.3f;
        drive(input, 0, quantised(steer), aligned ? 1.0f : 0.0f);
        // What the sight is on matters only to a gun that may fire now (a ray never changes the
        // physics world, so skipping it changes nothing else).
        const bool mayFire = gun && !gun->isReloading() && frame_ >= nextFireFrame_;
        bool onEnemy = false;
        if (mayFire) {
            RayHit hit;
            RayOptions options;
            options.ignore = &body;
            onEnemy = physics::rayCast(scene, muzzle->position(), muzzle->forward(),
                                       kSightRange + 10, hit, options) &&
                      isEnemy(hit.collider ? &hit.collider->object() : hit.object);
        }
        if (onEnemy && mayFire) {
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
    const float steerTurn = !grid_.built()        ? steerAround(scene, body, goal, goalObject, 1.9f)
                            : frame_ < feelUntil_ ? steerAround(scene, body, next, goalObject, 1.9f)
                                                  : turnTo(body.forward(), flat(next - me));
    const float steer = math::clamp(steerTurn / 25.0f, -1.0f, 1.0f);
    const float throttle = std::fabs(steerTurn) > 70   ? 0.15f
                           : std::fabs(steerTurn) > 35 ? 0.5f
                                                       : 1.0f;
    drive(input, quantised(throttle), quantised(steer), 0);
}

Vec3 PlayerBot::crosshairOrigin(const SceneObject& body, Vec3 at, Vec3 target) const {
    const MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
    const SceneObject* pov = orbit ? orbit->target.get() : nullptr;
    if (!orbit || !pov) return at + Vec3::up() * 2.5f;
    // The orbit point's place on the robot, in the robot's own axes.
    const Vec3 d = pov->position() - body.position();
    const Vec3 local{dot(d, body.right()), d.y, dot(d, body.forward())};
    // Turned onto the target, the robot faces it and the camera sits behind the orbit point.
    Vec3 forward = flat(target - at);
    forward = forward.lengthSq() > 1e-6f ? forward.normalized() : body.forward();
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 point = at + right * local.x + Vec3::up() * local.y + forward * local.z;
    Vec3 aim = target - point;
    aim = aim.lengthSq() > 1e-6f ? aim.normalized() : forward;
    return point - aim * orbit->distance + Vec3::up();
}

std::optional<Vec3> PlayerBot::firingSpot(Scene& scene, const SceneObject& body, Vec3 target) {
    const Vec3 me = body.position();
    const Vec3 aimAt = target + Vec3::up();
    std::optional<Vec3> best;
    float bestCost = 1e9f;
    for (float radius : {16.0f, 22.0f, 28.0f}) {
        for (int step = 0; step < 24; ++step) {
            const float angle = float(step) * 15.0f * math::kDegToRad;
            const Vec3 spot = flat(target) + Vec3{std::sin(angle), 0, std::cos(angle)} * radius +
                              Vec3::up() * me.y;
            if (grid_.built() && grid_.blockedAt(spot)) continue;
            bool tried = false;
            for (const Vec3& t : triedSpots_) tried = tried || distance(flat(t), flat(spot)) < 7;
            if (tried) continue;
            // Walking there is the cost; a spot far round the target's other side costs more.
            const float cost = distance(flat(spot), flat(me));
            if (cost >= bestCost) continue;
            if (!lineToEnemy(scene, spot + Vec3::up() * 1.5f, aimAt, body) ||
                !lineToEnemy(scene, crosshairOrigin(body, spot, aimAt), aimAt, body))
                continue;
            best = spot;
            bestCost = cost;
        }
    }
    return best;
}

void PlayerBot::robot(Scene& scene, InputContext& input, SceneObject& body, Vec3 goal,
                      const SceneObject* goalObject, bool engage) {
    drive(input, 0, 0, 0);
    MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
    if (!orbit) {
        stick(input, {0, engage ? 0.0f : 1.0f});
        return;
    }
    const Vec3 me = body.position();
    // On the way to a better firing spot: walk there first, unless it takes too long.
    if (firingSpot_ &&
        (!engage || frame_ >= firingSpotUntil_ || distance(flat(*firingSpot_), flat(me)) < 2.5f)) {
        // Stepped back from a target nothing sees: wait there for it to come out.
        if (drawingOut_ && engage) waitUntil_ = frame_ + kDrawOutWaitFrames;
        drawingOut_ = false;
        firingSpot_.reset();
        robotAimFrames_ = 0;
        shotsAtTarget_ = 0;
    }
    const Vec3 eye = orbit->object().position() + Vec3::up();
    const float dist = distance(flat(goal), flat(me));
    // A mech that has walked right up to the robot the tank turned into is under its cannon and
    // out of its crosshair: it steps away to a firing spot. (Fighting as the robot by choice it
    // stands its ground: stepping away there cost more battles than it won.)
    if (engage && !goal_.robotFights && !firingSpot_ && dist < kTooCloseToFire) {
        firingSpot_ = firingSpot(scene, body, goal);
        if (firingSpot_) {
            triedSpots_.push_back(*firingSpot_);
            firingSpotUntil_ = frame_ + 60 * 10;
            pathFrame_ = -1000;
        }
    }
    // In sight when both the cannon and the crosshair would see the target: the camera looks
    // over the robot's shoulder from behind, so a corner can hide from it what the robot sees.
    const Vec3 aimPoint = goal + Vec3::up();
    // Fighting as the robot by choice, it fires from as far as the tank would. Turned into the
    // robot because the tank could not get its shot from there, it closes in for a sure one.
    const float sightRange = goal_.robotFights ? kSightRange : kRobotCloseRange + 15;
    const bool inSight = engage && !firingSpot_ && dist < sightRange &&
                         lineToEnemy(scene, me + Vec3::up() * 1.5f, aimPoint, body) &&
                         lineToEnemy(scene, crosshairOrigin(body, me, aimPoint), aimPoint, body);
    const bool waiting = engage && !inSight && !firingSpot_ && frame_ < waitUntil_;
    Vec3 aimAt = aimPoint;
    if (!inSight && !waiting) {
        // On the way: the camera looks where the robot should walk.
        const Vec3 walkTo = firingSpot_ ? *firingSpot_ : goal;
        const Vec3 next = waypoint(scene, me, walkTo);
        const float yaw = grid_.built() ? yawOf(flat(next - me))
                                        : yawOf(body.forward()) +
                                              steerAround(scene, body, walkTo,
                                                          firingSpot_ ? nullptr : goalObject, 0.9f);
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

    const bool walk = !waiting && (!inSight || (!goal_.robotFights && dist > kRobotCloseRange));
    stick(input, walk && std::fabs(yawError) < 45 ? Vec2{0, 1} : Vec2{});

    if (waiting) {
        bestFrame_ = frame_;  // waiting for the target is not being stuck
        bestDistance_ = dist;
        return;
    }
    if (!inSight) {
        // Walking and no nearer for a few seconds: the way ends short of the target (it stands
        // in a yard the grid has no way into) and the robot would only turn on the spot. The
        // robot that fights by choice looks for a place from where it can see the target
        // instead; tank-form runs keep to their way (with it, they lost more battles on the
        // later levels than they won).
        if (firingSpot_ || dist < bestDistance_ - 1.5f) {
            bestDistance_ = firingSpot_ ? dist : std::min(bestDistance_, dist);
            bestFrame_ = frame_;
        }
        if (goal_.robotFights && engage && !firingSpot_ && frame_ - bestFrame_ > 60 * 4) {
            bestFrame_ = frame_;
            bestDistance_ = dist;
            moveToFire(scene, body, goal);
        }
        return;
    }
    bestFrame_ = frame_;  // standing to fire is not being stuck
    bestDistance_ = dist;
    auto* walker = body.get<LeftJoystickPlayerController>();
    Button* fire = walker ? walker->FireButton.get() : nullptr;
    const Image* cross = orbit->CrossHair.get();
    bool onEnemy =
        cross ? cross->color == Color::red() : std::fabs(yawError) < 2 && std::fabs(pitchError) < 2;
    const Image* fill = fire ? fire->object().get<Image>() : nullptr;
    const bool loaded = !fill || fill->fillAmount() >= 1;
    const bool mayFire = fire && loaded && frame_ >= nextFireFrame_ && frame_ >= nextTapFrame_;
    // The shell leaves the muzzle, lower than the camera: a ledge or a corner that the
    // crosshair sees past can still take it. No shot then, as if the crosshair were white.
    // Asked only when the answer is used: for a shot, or by a robot standing to fire.
    if (const SceneObject* muzzle = walker ? walker->barrelOut.get() : nullptr;
        onEnemy && muzzle && (mayFire || !walk)) {
        RayHit hit;
        RayOptions options;
        options.ignore = &body;
        const float reach = distance(muzzle->position(), aimPoint) + 2;
        if (physics::rayCast(scene, muzzle->position(), muzzle->forward(), reach, hit, options))
            onEnemy = isEnemy(hit.collider ? &hit.collider->object() : hit.object);
    }
    if (mayFire && onEnemy) {
        if (auto point = screen::tapPoint(scene, *fire)) {
            act(BotAction::press(*point, fire->object().name()), input);
            ++shotsAtTarget_;
            nextFireFrame_ = frame_ + 30;
        }
    }
    // Standing to fire and nothing lands, or the crosshair never finds the target: what the
    // bot's eye calls clear is not, so it walks to a spot from where both see the target.
    if (walk) return;
    robotAimFrames_ = onEnemy ? 0 : robotAimFrames_ + 1;
    if (robotAimFrames_ > 60 * 4 || shotsAtTarget_ >= kMissesBeforeRobot)
        moveToFire(scene, body, goal);
}

std::optional<Vec3> PlayerBot::drawOutSpot(Vec3 me, Vec3 target) const {
    Vec3 back = flat(me - target);
    back = back.lengthSq() > 1e-6f ? back.normalized() : Vec3{0, 0, 1};
    // Straight back first, then ever wider to either side.
    for (float offset : {0.0f, 20.0f, -20.0f, 40.0f, -40.0f, 60.0f, -60.0f, 90.0f, -90.0f}) {
        const float a = offset * math::kDegToRad;
        const Vec3 dir{back.x * std::cos(a) + back.z * std::sin(a), 0,
                       back.z * std::cos(a) - back.x * std::sin(a)};
        const Vec3 spot = flat(target) + dir * kDrawOutMetres + Vec3::up() * me.y;
        if (!grid_.built() || !grid_.blockedAt(spot)) return spot;
    }
    return std::nullopt;
}

void PlayerBot::moveToFire(Scene& scene, const SceneObject& body, Vec3 target) {
    if (++spotsTried_ > kSpotsPerTarget && target_) {
        // Nothing lands from anywhere: leave it for now and fight the others first.
        leftAlone_ = target_;
        leftAloneUntil_ = frame_ + 60 * 30;
        spotsTried_ = 0;
    }
    triedSpots_.push_back(body.position());
    firingSpot_ = firingSpot(scene, body, target);
    robotAimFrames_ = 0;
    shotsAtTarget_ = 0;
    // Seen from no spot round it: it stands inside something (a mech that walked into a stack
    // of containers). The robot that fights by choice steps back from it and waits for it to
    // walk out after it.
    drawingOut_ = false;
    if (!firingSpot_ && goal_.robotFights) {
        firingSpot_ = drawOutSpot(body.position(), target);
        drawingOut_ = firingSpot_.has_value();
    }
    if (firingSpot_) {
        triedSpots_.push_back(*firingSpot_);
        firingSpotUntil_ = frame_ + 60 * 10;
        pathFrame_ = -1000;
    }
}

}  // namespace iron
