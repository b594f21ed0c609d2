// Saved progress: every key the game keeps in the preferences store, its default, and typed
// reads and writes of it.
//
// This is the one table of keys. Each read goes to the store at that moment (no value is kept
// here) and each write is committed at once, or with the rest of a `commitTogether`. Key texts
// are exactly the stored ones, spellings included ("Equiped", "GunUnlcked"): stored files and
// other tools rely on them. The wallets change only through wallet.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace iron {

/// A stored key and what a read returns while it was never written.
struct StoredKey {
    std::string_view name;
    int32_t fallback;
};

namespace keys {
// Environment: 1 desert, 2 industrial, 3 snow.
inline constexpr StoredKey Mode{"Mode", 1};
// The chosen level, 1-based.
inline constexpr StoredKey LevelNo{"LevelNo", 1};
// The equipped vehicle index, 0-based.
inline constexpr StoredKey Equiped{"Equiped", 0};
// The two wallets.
inline constexpr StoredKey TotalCash{"TotalCash", 200};
inline constexpr StoredKey TotalCoins{"TotalCoins", 0};
// Effects and music: exactly 1 plays.
inline constexpr StoredKey Sound{"Sound", 1};
inline constexpr StoredKey Music{"Music", 1};
// 1 once the player took the rate prompt.
inline constexpr StoredKey Rated{"Rated", 0};
// Composed keys, the prefix followed by a number ("LevelCompleted2", "GunUnlcked10"): the
// levels open in an environment, and whether a vehicle is owned (1).
inline constexpr StoredKey LevelCompleted{"LevelCompleted", 1};
inline constexpr StoredKey GunUnlcked{"GunUnlcked", 0};
}  // namespace keys

namespace progress {

int32_t read(const StoredKey& key);
void write(const StoredKey& key, int32_t value);
/// The key of a composed family for `number`, with its family's default.
std::string composed(const StoredKey& family, int32_t number);

int32_t mode();
void setMode(int32_t mode);
/// The stored level number as it stands; battle_indices.h gives the checked level index.
int32_t levelNo();
void setLevelNo(int32_t level);
/// The stored vehicle index as it stands; battle_indices.h gives the checked one.
int32_t equipped();
void setEquipped(int32_t vehicle);
int32_t cash();
int32_t coins();
/// Levels 1 to this are open in environment `mode`.
int32_t levelsUnlocked(int32_t mode);
void setLevelsUnlocked(int32_t mode, int32_t levels);
/// The vehicle is owned: its key holds anything but 0.
bool owns(int32_t vehicle);
void setOwned(int32_t vehicle);
/// The stored setting (a toggle shows on for anything but 0), and whether it plays (exactly 1).
int32_t sound();
bool soundOn();
void setSound(bool on);
int32_t music();
bool musicOn();
void setMusic(bool on);
/// Gives the mixer's effects and music groups the stored settings: a group plays only while
/// its key holds exactly 1, so "Sound" off silences loops already running (engines, tracks)
/// as well as new effects. The setters call it; start-up calls it once the store is open.
void applySoundSettings();
bool rated();
void setRated();

}  // namespace progress
}  // namespace iron
