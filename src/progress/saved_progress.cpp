// Saved progress: typed reads and writes of the game's stored keys.
#include "progress/saved_progress.h"

#include "platform/audio/mixer.h"
#include "platform/prefs/prefs.h"

namespace iron::progress {

// Asks the store afresh on every call, so a value written elsewhere shows at the next read; no
// range check is made here.
int32_t read(const StoredKey& key) {
    return PrefsStore::shared().read(key.name, key.fallback);
}

void write(const StoredKey& key, int32_t value) {
    PrefsStore::shared().write(key.name, value);
}

// Builds only the key text; the family's default is not carried along, so levelsUnlocked and owns
// pass it to the store themselves.
std::string composed(const StoredKey& family, int32_t number) {
    return composedKey(family.name, number);
}

int32_t mode() {
    return read(keys::Mode);
}

void setMode(int32_t mode) {
    write(keys::Mode, mode);
}

int32_t levelNo() {
    return read(keys::LevelNo);
}

void setLevelNo(int32_t level) {
    write(keys::LevelNo, level);
}

int32_t equipped() {
    return read(keys::Equiped);
}

void setEquipped(int32_t vehicle) {
    write(keys::Equiped, vehicle);
}

int32_t cash() {
    return read(keys::TotalCash);
}

int32_t coins() {
    return read(keys::TotalCoins);
}

int32_t sound() {
    return read(keys::Sound);
}

// Stricter than a nonzero test: a stored 2 comes back from sound() as 2 but counts as not playing
// here.
bool soundOn() {
    return sound() == 1;
}

void setSound(bool on) {
    write(keys::Sound, on ? 1 : 0);
    // Must follow the write, because the mixer is set from what the store then holds, not from
    // `on`.
    applySoundSettings();
}

int32_t music() {
    return read(keys::Music);
}

bool musicOn() {
    return music() == 1;
}

void setMusic(bool on) {
    write(keys::Music, on ? 1 : 0);
    applySoundSettings();
}

void applySoundSettings() {
    Mixer& mixer = Mixer::shared();
    mixer.setEffectsOn(soundOn());
    mixer.setMusicOn(musicOn());
}

bool rated() {
    return read(keys::Rated) != 0;
}

void setRated() {
    write(keys::Rated, 1);
}

// An environment whose key was never written reads as 1, so its first level is open from the
// start.
int32_t levelsUnlocked(int32_t mode) {
    return PrefsStore::shared().read(composed(keys::LevelCompleted, mode),
                                     keys::LevelCompleted.fallback);
}

// Overwrites without comparing: storing 3 over 5 closes levels 4 and 5 again, so a caller that
// must not lose progress compares first.
void setLevelsUnlocked(int32_t mode, int32_t levels) {
    PrefsStore::shared().write(composed(keys::LevelCompleted, mode), levels);
}

bool owns(int32_t vehicle) {
    return PrefsStore::shared().read(composed(keys::GunUnlcked, vehicle),
                                     keys::GunUnlcked.fallback) != 0;
}

void setOwned(int32_t vehicle) {
    PrefsStore::shared().write(composed(keys::GunUnlcked, vehicle), 1);
}

}  // namespace iron::progress
