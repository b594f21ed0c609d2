// GunAimMark: the mark sits where the main camera sees the gun's aim point, red over a target.
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/visual/camera.h"
#include "tracks_fixture.h"

namespace iron {
namespace {

class AimMarkTest : public test::TracksTest {
  protected:
    AimMarkTest() {
        floor();
        player = &tank("Player", {0, 0, 0}, 0, "Player");
        h.make("Controls").add<MobileDashboard>().attach({ObjectRef(player)}, 0);
        SceneObject& eye = h.make("Camera");
        eye.setPosition({0, 4, -10});
        camera = &eye.add<Camera>();
        camera->isMain = true;
        SceneObject& hud = h.make("HUD");
        hud.add<Canvas>();  // 1280 x 720 at one pixel a unit
        SceneObject& markObject = h.make("AimMark", &hud);
        markObject.add<UiRect>().size = {12, 12, 0};
        dot = &markObject.add<Image>();
        tick = &h.make("Tick", &markObject).add<Image>();
        mark = &markObject.add<GunAimMark>();
    }

    /// A tagged body whose collider sits on an untagged child, as an enemy's turret does.
    SceneObject& enemyAt(Vec3 at) {
        SceneObject& e = h.make("Enemy");
        e.setTag("Enemy");
        e.setPosition(at);
        e.add<Body>().isKinematic = true;
        h.make("Hull", &e).add<BoxCollider>().size = {3, 4, 3};
        return e;
    }
    /// Where the mark's centre is drawn, in screen pixels.
    Vec2 drawnAt() const { return screenRectOf(mark->object())->center(); }

    SceneObject* player = nullptr;
    Camera* camera = nullptr;
    Image* dot = nullptr;
    Image* tick = nullptr;
    GunAimMark* mark = nullptr;
};

TEST_F(AimMarkTest, TheMarkSitsOnWhatTheGunWouldHitAndIsRedOnlyOverATarget) {
    SceneObject& wall = h.make("Wall");  // scenery straight ahead of the gun
    wall.setPosition({0, 0, 40});
    wall.add<BoxCollider>().size = {30, 10, 1};
    h.step(2);
    Vec3 expected = camera->worldToScreen({0, player->get<TankGun>()->mainGun->position().y, 39.5f},
                                          uiScreenSize());
    EXPECT_NEAR(distance(Vec3(drawnAt().x, drawnAt().y, 0), Vec3(expected.x, expected.y, 0)), 0,
                0.5f);
    EXPECT_FALSE(mark->onTarget());
    EXPECT_EQ(dot->color, Color::white());
    EXPECT_EQ(tick->color, Color::white()) << "every image of the mark";

    enemyAt({0, 0, 20});
    h.step();
    EXPECT_TRUE(mark->onTarget());
    EXPECT_EQ(dot->color, Color::red());
    EXPECT_EQ(tick->color, Color::red());
    EXPECT_LT(drawnAt().y, expected.y) << "nearer, so lower on the screen of a camera above";

    player->setRotation(Quat::euler(0, 180, 0));  // the gun now points back past the camera
    h.step();
    EXPECT_FALSE(dot->enabled()) << "a point behind the camera is not shown";
    EXPECT_FALSE(tick->enabled());
}

}  // namespace
}  // namespace iron
