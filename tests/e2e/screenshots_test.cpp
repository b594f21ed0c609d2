// The game in a real window under Xvfb: the main panel, the garage and a battle show their text and
// scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "e2e/program_runs.h"
#include "platform/ui/picture.h"

namespace iron::e2e {
namespace {

struct Rgb {
    int r, g, b;
};

/// A region of a screenshot in pixels from the top-left, as an image viewer shows it.
struct Region {
    int x0, y0, x1, y1;
};

class Shot {
  public:
    explicit Shot(const std::string& path) {
        std::string error;
        picture_ = loadPicture(path, &error);
        EXPECT_TRUE(picture_) << error;
    }
    bool ok(int width = 1280, int height = 720) const {
        return picture_ && picture_->width == width && picture_->height == height;
    }

    /// The share of the region's pixels for which `test` holds.
    double share(Region r, const std::function<bool(Rgb)>& test) const {
        int hits = 0, all = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x, ++all)
                if (test(at(x, y))) ++hits;
        return all ? double(hits) / all : 0;
    }
    /// Colours told apart in steps of 8: a drawn scene has many, a flat panel few.
    size_t colours(Region r) const {
        std::set<int> seen;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                Rgb c = at(x, y);
                seen.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
            }
        return seen.size();
    }

  private:
    Rgb at(int x, int y) const {
        const uint8_t* p = &picture_->pixels[(size_t(y) * size_t(picture_->width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    std::shared_ptr<const Picture> picture_;
};

bool white(Rgb c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}
/// Interface text: light and without much colour (it is drawn smoothed, so a little grey).
bool lightText(Rgb c) {
    return c.r > 180 && c.g > 180 && c.b > 180 &&
           std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 50;
}
bool orange(Rgb c) {
    return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 70;
}
/// The aim mark over an enemy: full red, unlike the darker red of enemy paint.
bool markRed(Rgb c) {
    return c.r > 220 && c.g < 50 && c.b < 50;
}
bool green(Rgb c) {
    return c.g > 120 && c.r < 90 && c.b < 110;
}
/// The main panel's muted link buttons.
bool slate(Rgb c) {
    return c.r > 60 && c.r < 90 && c.g > 70 && c.g < 95 && c.b > 85 && c.b < 110;
}

/// The menu's blue buttons.
bool blue(Rgb c) {
    return c.b > 170 && c.r < 70 && c.g > 90 && c.g < 130;
}

/// `ironshift play ARGS --frames N --screenshot FILE` in a 1280 x 720 window under Xvfb.
Shot playTo(const TempDir& dir, std::vector<std::string> args, int frames,
            const std::string& name) {
    const std::string file = (dir / name).string();
    std::vector<std::string> words = {"play"};
    words.insert(words.end(), args.begin(), args.end());
    words.insert(words.end(), {"--frames", std::to_string(frames), "--screenshot", file});
    ProgramRun r = ironshiftInWindow(dir, words);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return Shot(file);
}

/// The frame of the first recorded action whose line ends with `ending`, or -1.
int frameOfAction(const std::string& recording, const std::string& ending) {
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line);)
        if (line.size() > ending.size() &&
            line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            return std::stoi(line);
    return -1;
}

/// A bot's run of desert level 1 from the menu, recorded to `run.txt` in `dir`.
std::string recordBotRun(const TempDir& dir, std::vector<std::string> extra = {}) {
    const std::string recording = (dir / "run.txt").string();
    std::vector<std::string> args = {"sim",      "--mode", "1",       "--level",
                                     "1",        "--bot",  "--prefs", (dir / "p.sqlite3").string(),
                                     "--record", recording};
    args.insert(args.end(), extra.begin(), extra.end());
    ProgramRun sim = ironshift(dir, args);
    EXPECT_EQ(sim.status, 0) << sim.err;
    return recording;
}

TEST(Screenshot, TheMainPanelShowsItsTitleAndThePlayButton) {
    TempDir dir;
    // Past the splash (1.5 s of game time).
    Shot shot = playTo(dir, {"--prefs", (dir / "p.sqlite3").string()}, 200, "menu.png");
    ASSERT_TRUE(shot.ok());
    const Region play{480, 295, 800, 385};
    EXPECT_GT(shot.share(play, orange), 0.6);
    EXPECT_GT(shot.share(play, white), 0.008) << "the button's word";
    EXPECT_GT(shot.share({440, 60, 840, 135}, orange), 0.08) << "the game's name";
    EXPECT_GT(shot.share({900, 16, 1260, 72}, white), 0.004) << "the wallets";
}

TEST(Screenshot, TheMainPanelFitsAPhoneHeldSideways) {
    TempDir dir;
    // 844 x 390 points with a notch on either side and the home bar at the bottom.
    Shot shot = playTo(dir,
                       {"--prefs", (dir / "p.sqlite3").string(), "--window", "844x390",
                        "--safe-area", "47,0,47,21"},
                       200, "phone.png");
    ASSERT_TRUE(shot.ok(844, 390));
    EXPECT_GT(shot.share({340, 160, 500, 195}, orange), 0.6) << "PLAY";
    EXPECT_GT(shot.share({340, 30, 500, 75}, orange), 0.08) << "the game's name";
    // The links along the bottom sit between the notches, above the home bar, whole.
    EXPECT_GT(shot.share({60, 338, 175, 360}, slate), 0.6) << "privacy policy";
    EXPECT_GT(shot.share({670, 338, 785, 360}, slate), 0.6) << "offers";
}

TEST(Screenshot, TheMainPanelHoldsWholeOnA4To3AndA21To9Screen) {
    struct Case {
        const char* window;
        int width, height;
        Region play, privacy, offers;
    };
    const Case cases[] = {
        {"960x720", 960, 720, {380, 330, 580, 375}, {20, 682, 160, 706}, {800, 682, 940, 706}},
        {"1280x548", 1280, 548, {530, 240, 750, 292}, {20, 509, 160, 533}, {1118, 509, 1258, 533}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Shot shot = playTo(dir, {"--prefs", (dir / "p.sqlite3").string(), "--window", c.window},
                           200, "menu.png");
        ASSERT_TRUE(shot.ok(c.width, c.height)) << c.window;
        EXPECT_GT(shot.share(c.play, orange), 0.6) << c.window << ": PLAY";
        // The links along the bottom corners are on screen, whole.
        EXPECT_GT(shot.share(c.privacy, slate), 0.6) << c.window << ": privacy policy";
        EXPECT_GT(shot.share(c.offers, slate), 0.6) << c.window << ": offers";
    }
}

TEST(Screenshot, TheStoredWindowSizeOpensTheWindowUnlessTheCommandLineNamesOne) {
    TempDir dir;
    const std::string prefs = (dir / "p.sqlite3").string();
    for (auto [key, value] : {std::pair{"WindowWidth", "960"}, {"WindowHeight", "540"}}) {
        ProgramRun set = ironshift(dir, {"--prefs", prefs, "prefs", "set", key, value});
        ASSERT_EQ(set.status, 0) << set.err;
    }
    EXPECT_TRUE(playTo(dir, {"--prefs", prefs}, 5, "stored.png").ok(960, 540));
    EXPECT_TRUE(
        playTo(dir, {"--prefs", prefs, "--window", "800x600"}, 5, "given.png").ok(800, 600));
}

TEST(Screenshot, TheSettingsShowTheSwitchesTheVolumesAndEveryActionsKey) {
    TempDir dir;
    // The main panel's SETTINGS, pressed once the splash is gone.
    const std::string recording = (dir / "settings.txt").string();
    std::ofstream(recording) << "ironshift-recording 1\n"
                                "run mode 1 level 1 vehicle 0 seed 1 from menu\n"
                                "100 press 470 265 setting\n"
                                "end 400\n";
    Shot shot = playTo(dir, {"--replay", recording}, 130, "settings.png");
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(shot.share({530, 20, 750, 65}, white), 0.05) << "the title";
    EXPECT_GT(shot.share({527, 152, 563, 184}, green), 0.6) << "the sound switch is on";
    EXPECT_GT(shot.share({402, 270, 438, 302}, slate), 0.5) << "a volume's step button";
    EXPECT_GT(shot.share({930, 192, 1140, 640}, blue), 0.5) << "the keys, one button each";
    EXPECT_GT(shot.share({930, 192, 1140, 640}, white), 0.004) << "the keys' names";
}

TEST(Screenshot, TheGarageShowsTheVehicleOnItsTurntableWithNameStatsAndSelect) {
    TempDir dir;
    const std::string recording = recordBotRun(dir);
    // The frame in which the bot pressed the garage's select: the garage is up just before.
    const int selectFrame = frameOfAction(recording, " select");
    ASSERT_GT(selectFrame, 0);

    Shot shot = playTo(dir, {"--replay", recording}, selectFrame, "garage.png");
    ASSERT_TRUE(shot.ok());
    const Region select{920, 555, 1180, 625};
    EXPECT_GT(shot.share(select, green), 0.6);
    EXPECT_GT(shot.share(select, white), 0.008) << "the button's word";
    EXPECT_GT(shot.share({300, 580, 600, 640}, white), 0.03) << "the vehicle's name";
    EXPECT_GT(shot.share({1000, 245, 1240, 395}, orange), 0.1) << "the stat bars";
    EXPECT_GT(shot.colours({330, 260, 720, 500}), 40u) << "the lit model on its turntable";
}

TEST(Screenshot, TheBattleShowsItsInterfaceOverTheBattlefield) {
    TempDir dir;
    Shot shot =
        playTo(dir, {"--mode", "1", "--level", "1", "--prefs", (dir / "p.sqlite3").string()}, 200,
               "battle.png");
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(shot.share({540, 10, 740, 70}, lightText), 0.02) << "the countdown";
    EXPECT_GT(shot.share({520, 76, 760, 124}, lightText), 0.004) << "the kill counter";
    EXPECT_GT(shot.share({200, 230, 1080, 280}, lightText), 0.02) << "the opening objective";
    EXPECT_GT(shot.colours({0, 380, 1280, 720}), 40u) << "the battlefield and the tank";
}

TEST(Screenshot, TheTankShowsWhereItsGunPointsRedOverTheEnemyItFaces) {
    TempDir dir;
    const std::string recording = recordBotRun(dir);
    // The bot's tank fires only with its gun on an enemy: the mark is red in that frame.
    const int fireFrame = frameOfAction(recording, " TankFireButton");
    ASSERT_GT(fireFrame, 0);
    Shot shot = playTo(dir, {"--replay", recording}, fireFrame, "aim.png");
    ASSERT_TRUE(shot.ok());
    // Below the enemy's health bar, above the tank: the mark's red dot and ticks.
    EXPECT_GT(shot.share({560, 200, 720, 320}, markRed), 0.004);
}

}  // namespace
}  // namespace iron::e2e
