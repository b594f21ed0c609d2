// CollisionDetection: only the player's vehicle bumping into the object switches it off.
#include "battle/collision_detection.h"

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "platform/engine/scene_object.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Calls a barrel's contact handler directly, once for each tag the other object may carry, and
// checks whether the barrel itself was switched off.
struct BumpCase {
    const char* tag;
    bool switchedOff;
};

class CollisionDetectionTest : public testing::TestWithParam<BumpCase> {};

TEST_P(CollisionDetectionTest, OnlyThePlayerRemovesIt) {
    registerBattleComponents();
    test::Harness h;
    auto& barrel = h.make("Barrel");
    auto& detection = barrel.add<CollisionDetection>();
    auto& other = h.make("Other");
    other.setTag(GetParam().tag);
    // Only otherObject is filled in, and no frame is stepped, so the result comes from the handler
    // alone.
    Contact contact;
    contact.otherObject = &other;
    detection.onContact(contact);
    EXPECT_EQ(barrel.activeSelf(), !GetParam().switchedOff);
}

// The lower-case "player" must leave the barrel active: the tag has to match in case too.
INSTANTIATE_TEST_SUITE_P(Tags, CollisionDetectionTest,
                         testing::Values(BumpCase{"Player", true}, BumpCase{"Enemy", false},
                                         BumpCase{"Untagged", false}, BumpCase{"player", false}));

}  // namespace
}  // namespace iron
