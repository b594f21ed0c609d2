// House ads: ShowAds alternating its two pictures across scenes, CustomAdsController pausing the
// game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/custom_ads_controller.h"
#include "ads/show_ads.h"
#include "platform/data/data.h"
#include "platform/engine/platform.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace iron {
namespace {

// Puts the two house ads into a headless scene and watches which objects are active, which picture
// is set and which links were opened. ShowAds alternates two pictures through a static count and
// brings up its close control after a wait in game time; CustomAdsController draws a picture at
// random, stops the game and waits in real time. The pictures made here are one pixel high and are
// told apart by their address. The last test runs the file check on scenes with incomplete ads.
Media<Picture> picture(int width) {
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = 1;
    p->pixels.assign(size_t(width) * 4, 255);
    return Media<Picture>(std::shared_ptr<const Picture>(p));
}

// One link for each of the three pictures of the promotion panel; ShowAds takes the first two.
const std::vector<std::string> kLinks = {"https://example.com/games/tank-rush",
                                         "https://example.com/games/mech-war",
                                         "https://example.com/games/sky-fort"};

// Registers the component types before a scene uses them, and clears the static count and instance
// on both sides of a test, so that alternation starts from 0.
struct HouseAdsModule {
    HouseAdsModule() {
        registerUiComponents();
        registerAdsComponents();
        resetAdsState();
    }
    ~HouseAdsModule() { resetAdsState(); }
};

class HouseAdsTest : public testing::Test {
  protected:
    /// A ShowAds with its picture and close control, as a scene holds one.
    ShowAds& makeShowAds(Scene& s) {
        SceneObject& root = s.createObject("HouseAd");
        // Inactive while it is put together, so that ShowAds does not go live before its picture,
        // control and links are set.
        root.setActive(false);
        auto& ads = root.add<ShowAds>();
        SceneObject& picture = s.createObject("Ads", &root);
        picture.add<Image>();
        ads.Ads = &picture;
        ads.CloseButton = &s.createObject("CloseButton", &root);
        ads.AdsSprite = sprites;
        ads.Adsurl = {kLinks[0], kLinks[1]};
        root.setActive(true);
        return ads;
    }
    // Gives the address of the picture on show, which the tests compare with the entries of
    // sprites.
    const Picture* shown(const ShowAds& ads) const { return ads.Ads->get<Image>()->picture.get(); }
    const std::vector<std::string>& opened() {
        // The cast holds only while the harness's engine runs on a HeadlessPlatform.
        return static_cast<const HeadlessPlatform&>(h.engine().platform()).openedUrls();
    }

    HouseAdsModule module;
    test::Harness h;
    std::vector<Media<Picture>> sprites = {picture(1), picture(2)};
};

TEST_F(HouseAdsTest, TheFirstFrameHidesThePictureAndTheCloseControl) {
    ShowAds& ads = makeShowAds(h.scene());
    h.step();
    EXPECT_EQ(ShowAds::instance.get(), &ads);
    EXPECT_FALSE(ads.Ads->activeSelf());
    EXPECT_FALSE(ads.CloseButton->activeSelf());
}

// The count starts at 0 and is flipped before it is used, so the first showing takes picture 1,
// the second 0 and the third 1.
TEST_F(HouseAdsTest, ShowingsAlternateOneZeroOneAlsoAcrossScenes) {
    ShowAds& first = makeShowAds(h.scene());
    h.step();
    first.ShowcharBoost();
    EXPECT_TRUE(first.Ads->activeSelf());
    EXPECT_EQ(shown(first), sprites[1].get());
    first.Close_Show_Ads("close");
    first.ShowcharBoost();
    EXPECT_EQ(shown(first), sprites[0].get());

    // Another scene, another ShowAds: the count goes on.
    auto next = std::make_unique<Scene>("GamePlay");
    ShowAds& second = makeShowAds(*next);
    h.engine().setScene(std::move(next));
    h.step();
    second.ShowcharBoost();
    // The new component continues from the count the first one left at 0; a count held by each
    // object would give the same picture here, but the static one is what is read.
    EXPECT_EQ(ShowAds::AdsNumber, 1);
    EXPECT_EQ(shown(second), sprites[1].get());
}

TEST_F(HouseAdsTest, TheCloseControlComesAfterTwoSecondsOfGameTimeAndNeverWhileFrozen) {
    ShowAds& ads = makeShowAds(h.scene());
    h.step();
    ads.ShowcharBoost();
    h.stepSeconds(1.9);
    EXPECT_FALSE(ads.CloseButton->activeSelf());
    h.stepSeconds(0.1);
    EXPECT_TRUE(ads.CloseButton->activeSelf());

    ads.Close_Show_Ads("close");
    // Ten stepped seconds at scale 0 add no game time, so after the scale returns to 1 the full
    // two seconds are still to be waited.
    h.time().setTimeScale(0);
    ads.ShowcharBoost();
    h.stepSeconds(10);
    EXPECT_FALSE(ads.CloseButton->activeSelf()) << "the wait counts game time";
    h.time().setTimeScale(1);
    h.stepSeconds(2);
    EXPECT_TRUE(ads.CloseButton->activeSelf());
}

TEST_F(HouseAdsTest, OnlyShowadsOpensTheLinkOfThePictureOnShowAndEveryNameCloses) {
    ShowAds& ads = makeShowAds(h.scene());
    h.step();
    // The name is matched by exact case, so "ShowAds" and "showAds" merely close. These four
    // showings use pictures 1, 0, 1 and 0, which is why the next one shows picture 1 and opens
    // kLinks[1].
    for (const char* name : {"ShowAds", "showAds", "close", ""}) {
        ads.ShowcharBoost();
        ads.Close_Show_Ads(name);
        EXPECT_FALSE(ads.Ads->activeSelf()) << name;
        EXPECT_FALSE(ads.CloseButton->activeSelf()) << name;
    }
    EXPECT_TRUE(opened().empty());
    ads.ShowcharBoost();  // picture 1
    h.stepSeconds(2);
    ads.Close_Show_Ads("showads");
    EXPECT_EQ(opened(), std::vector<std::string>{kLinks[1]});
    EXPECT_FALSE(ads.Ads->activeSelf());
    EXPECT_FALSE(ads.CloseButton->activeSelf());
}

TEST_F(HouseAdsTest, AnAdClosedEarlyLeavesNoCloseControlBehind) {
    ShowAds& ads = makeShowAds(h.scene());
    h.step();
    ads.ShowcharBoost();
    h.stepSeconds(1);
    ads.Close_Show_Ads("showads");
    // The closed showing had one second left to wait. Were its wait still running, it would bring
    // up a close control with no ad behind it.
    h.stepSeconds(3);
    EXPECT_FALSE(ads.CloseButton->activeSelf());

    // A new showing waits its own two seconds, whatever an earlier one had waited.
    ads.ShowcharBoost();
    // The showing closed here has waited 1 s. If its wait went on, it would end 1 s into the next
    // showing; the check at 1.5 s would then find the control active too early.
    h.stepSeconds(1);
    ads.Close_Show_Ads("close");
    ads.ShowcharBoost();
    h.stepSeconds(1.5);
    EXPECT_FALSE(ads.CloseButton->activeSelf());
    h.stepSeconds(0.5);
    EXPECT_TRUE(ads.CloseButton->activeSelf());
}

TEST_F(HouseAdsTest, ALinkThatIsNotAWebPageIsNotOpened) {
    ShowAds& ads = makeShowAds(h.scene());
    // Both links are unsuitable, so the result does not depend on which picture is on show.
    ads.Adsurl = {"file:///etc/passwd", "intent://x"};
    h.step();
    ads.ShowcharBoost();
    ads.Close_Show_Ads("showads");
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(ads.Ads->activeSelf());
}

TEST_F(HouseAdsTest, TooFewPicturesOrLinksAreSaidAndTheAdStillWorks) {
    ShowAds& ads = makeShowAds(h.scene());
    // One entry gives only index 0, while the first showing asks for index 1. The missing picture
    // and link are logged, and the ad still opens and closes.
    ads.AdsSprite = {sprites[0]};
    ads.Adsurl = {kLinks[0]};
    h.step();
    ads.ShowcharBoost();  // picture 1 is missing
    EXPECT_TRUE(ads.Ads->activeSelf());
    EXPECT_TRUE(h.log().contains("AdsSprite has no picture 1"));
    ads.Close_Show_Ads("showads");
    EXPECT_TRUE(h.log().contains("Adsurl has no link for picture 1"));
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(ads.Ads->activeSelf());
}

TEST_F(HouseAdsTest, ResetStartsTheAlternationAgain) {
    ShowAds& ads = makeShowAds(h.scene());
    h.step();
    ads.ShowcharBoost();
    // Brings the count back from 1 to 0 and clears the instance, though the component itself is
    // still in the scene.
    resetAdsState();
    EXPECT_EQ(ShowAds::AdsNumber, 0);
    EXPECT_FALSE(ShowAds::instance);
}

// ---- the cross-promotion panel

class CustomAdsTest : public HouseAdsTest {
  protected:
    CustomAdsTest() {
        SceneObject& root = h.make("Promo");
        root.setActive(false);
        promo = &root.add<CustomAdsController>();
        panel = &h.make("CustomAdsPanel", &root);
        // The panel and its close control start hidden, as the controller expects to bring them up
        // itself; the root goes live only after the references are set.
        panel->setActive(false);
        banner = &h.make("Banner", panel).add<Image>();
        cross = &h.make("CrossBtn", panel);
        cross->setActive(false);
        promo->CustomAdsPanel = panel;
        promo->CrossBtn = cross;
        promo->BannerAdImage = banner;
        promo->AdSprites = {picture(1), picture(2), picture(3)};
        promo->AdsUrl = kLinks;
        root.setActive(true);
        h.step();
    }
    CustomAdsController* promo = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* cross = nullptr;
    Image* banner = nullptr;
};

TEST_F(CustomAdsTest, ShowingPausesTheGameAndTheCloseControlComesAfterThreeRealSeconds) {
    EXPECT_EQ(CustomAdsController::instance.get(), promo);
    promo->ShowCustomAds();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(h.time().timeScale(), 0.0f);
    // The picture is drawn at random, so the test checks the range. The assertions are fatal
    // because the number is used as an index next.
    ASSERT_GE(promo->rand, 0);
    ASSERT_LT(promo->rand, 3);
    EXPECT_EQ(banner->picture.get(), promo->AdSprites[size_t(promo->rand)].get());
    // The time scale is 0 here, so a wait in game time would not end: 2.9 + 0.1 real seconds bring
    // up the control.
    h.stepSeconds(2.9);
    EXPECT_FALSE(cross->activeSelf());
    h.stepSeconds(0.1);
    EXPECT_TRUE(cross->activeSelf()) << "real time goes on while the game is frozen";
    EXPECT_EQ(h.time().timeScale(), 0.0f);
}

TEST_F(CustomAdsTest, CrossResumesAndTheCloseControlStaysForLaterShowings) {
    promo->ShowCustomAds();
    h.stepSeconds(3);
    promo->Cross();
    EXPECT_EQ(h.time().timeScale(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    // The control's own flag stays set while the closed panel hides it, so the next showing has it
    // at once, without another three seconds.
    EXPECT_TRUE(cross->activeSelf());
    promo->ShowCustomAds();
    EXPECT_TRUE(UiSystem::isShown(*cross)) << "the next showing can be closed at once";
    promo->Cross();
    EXPECT_TRUE(opened().empty());
}

TEST_F(CustomAdsTest, OpenUrlOpensTheLinkOfThePictureOnShowAndResumes) {
    promo->ShowCustomAds();
    // Remembers the drawn number before OpenUrl closes the panel, so the check does not depend on
    // what closing does to it.
    const int shownPicture = promo->rand;
    promo->OpenUrl();
    EXPECT_EQ(opened(), std::vector<std::string>{kLinks[size_t(shownPicture)]});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(h.time().timeScale(), 1.0f);
}

TEST_F(CustomAdsTest, EveryPictureCanBeDrawn) {
    std::vector<int> seen(3, 0);
    // If the three pictures are equally likely, one given picture is missed in 60 draws with a
    // chance of (2/3)^60, about 3 in 100 billion, so a failure by bad luck is not a concern.
    for (int i = 0; i < 60; ++i) {
        promo->ShowCustomAds();
        ++seen[size_t(promo->rand)];
        promo->Cross();
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(CustomAdsTest, WithoutPicturesNothingIsShownAndTheGameRunsOn) {
    promo->AdSprites.clear();
    promo->ShowCustomAds();
    EXPECT_FALSE(panel->activeSelf());
    // Stopping the game without a panel would leave the player nothing to press to resume it.
    EXPECT_EQ(h.time().timeScale(), 1.0f);
    EXPECT_TRUE(h.log().contains("AdSprites has no picture"));
}

TEST_F(CustomAdsTest, APictureWithoutALinkOpensNothingButStillCloses) {
    // The missing link is logged, but the panel has to close and the time scale return to 1 all
    // the same, or the game would stay frozen.
    promo->AdsUrl = {};
    promo->ShowCustomAds();
    promo->OpenUrl();
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(h.time().timeScale(), 1.0f);
    EXPECT_TRUE(h.log().contains("AdsUrl has no link"));
}

// ---- `ironshift check`

TEST(HouseAdsChecks, TooFewPicturesAndLinksWithoutTheirPicturesAreReported) {
    // The component types have to be registered for the check to know their fields.
    HouseAdsModule module;
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "house_ads_check";
    std::filesystem::create_directories(dir / "scenes");
    const std::filesystem::path file = dir / "scenes" / "Promos.json";
    // The stream is a temporary, so it is closed, and the text written out, at the end of this
    // statement, before checkFiles reads the file.
    std::ofstream(file) << R"({"objects": [
        {"name": "HouseAd", "components": [{"type": "ShowAds", "Adsurl": ["https://example.com/a"]}]},
        {"name": "Promo", "components": [{"type": "CustomAdsController", "AdsUrl": ["https://example.com/b"]}]},
        {"name": "Fine", "components": [{"type": "ShowAds", "Adsurl": ["https://example.com/a", "https://example.com/b"]}]}
    ]})";
    std::vector<std::string> lines;
    // The scenes set nothing but links, so reports of references that must be set are left out
    // here.
    for (const auto& p : checkFiles({file}, dir).problems)
        if (p.message.find("must be set") == std::string::npos)
            lines.push_back(p.pointer + ": " + p.message);
    // Sorted by pointer, so the comparison does not rest on the order in which problems are found.
    std::sort(lines.begin(), lines.end());
    // The third object has its two links, so only its missing pictures are reported; the first two
    // objects each fail on both counts.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "/objects/0/components/0/AdsSprite: has 0 pictures; the house ad alternates between "
            "two",
            "/objects/0/components/0/Adsurl: has 1 link; each of the two pictures needs one",
            "/objects/1/components/0/AdSprites: has no picture; the panel needs at least one",
            "/objects/1/components/0/AdsUrl: has 1 link for 0 pictures; each picture needs one",
            "/objects/2/components/0/AdsSprite: has 0 pictures; the house ad alternates between "
            "two",
        }));
}

}  // namespace
}  // namespace iron
