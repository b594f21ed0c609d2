// The game's committed clips: each one the game names is there, loads, and the folder stays small.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/wav_reader.h"

namespace iron {
namespace {

namespace fs = std::filesystem;

// Loads every listed clip from the source tree's assets/audio folder and checks that it is mono,
// non-empty and at most five seconds long. The names must match the file stems, because the same
// string builds the path and is compared with the loaded clip's name.
TEST(AudioAssets, EveryClipTheGameUsesLoadsAsShortMono) {
    const fs::path dir = fs::path(IRON_SOURCE_DIR) / "assets" / "audio";
    const char* names[] = {
        "button_click",   "tank_fire",    "robot_gun_shot", "transform",      "robot_ready",
        "explosion",      "hit_impact",   "coin_pickup",    "engine_loop",    "track_loop",
        "mech_footsteps", "mech_shot",    "warning_beep",   "level_complete", "game_over",
        "menu_music",     "battle_music", "idle_reminder",  "zone_reached",   "objective_typing",
    };
    for (const char* name : names) {
        std::string error;
        auto clip = loadWavFile((dir / (std::string(name) + ".wav")).string(), &error);
        // A fatal check, since the lines below dereference the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GT(clip->frames(), 0) << name;
        EXPECT_LE(clip->seconds(), 5.0) << name;
    }
    // Counts each entry directly in the folder, listed above or not.
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir)) total += entry.file_size();
    EXPECT_LT(total, 2u * 1024 * 1024);
}

}  // namespace
}  // namespace iron
