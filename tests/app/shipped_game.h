// ShippedGame: the base of the tests that run the game's shipped scenes headless, on an
// in-memory store and scripted ad networks, with every module's state reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ads.h"
#include "app/game_setup.h"
#include "battle/battle.h"
#include "menus/menus.h"
#include "platform/adnet/adnet.h"
#include "platform/data/data.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace iron::test {

class ShippedGame : public testing::Test {
  protected:
    ShippedGame() {
        app::registerAllComponents();
        resetState();
        PrefsStore::setShared(PrefsStore::inMemory());
        installAdNetworks(asAdNetworks(ads));
    }
    ~ShippedGame() override {
        resetState();
        resetUiState();
    }

    /// The scenes and templates under assets/, as the game ships them.
    void installShippedScenes() {
        installSceneFiles(std::string(IRON_SOURCE_DIR) + "/assets", h.engine());
    }

    static void resetState() {
        resetAdsState();
        resetAdNetworks();
        resetMenusState();
        resetBattleState();
    }

    ScriptedAdNetworks ads;
    Harness h;
};

}  // namespace iron::test
