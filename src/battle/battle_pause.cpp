// Pausing and resuming a battle.
#include "battle/battle_pause.h"

#include "ads/ads_manager.h"
#include "battle/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron::battle_pause {

void pause(GameManager& gm) {
    setActiveIfSet(gm.AllAudioSourcesTank, false);
    frameTime().setTimeScale(0);
    gm.PlayClick();
    gm.required(gm.GamePausePanel, "GamePausePanel").setActive(true);
    // A battle without an ad manager shows no ads.
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAdMobInterstitial();
}

void resume(GameManager& gm) {
    frameTime().setTimeScale(1);
    gm.PlayClick();
    setActiveIfSet(gm.AllAudioSourcesTank, true);
    gm.required(gm.GamePausePanel, "GamePausePanel").setActive(false);
}

}  // namespace iron::battle_pause
