// A scene with an ad manager over the ad layer's test doubles, which say what is ready and fire
// events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/ads_manager.h"
#include "platform/adnet/adnet.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"
#include "testkit/harness.h"

namespace iron::test {

/// Settings that must never reach the log.
inline constexpr const char* kAppId = "ca-app-pub-1111111111111111~2222222222";
inline constexpr const char* kBannerId = "ca-app-pub-1111111111111111/3333333333";
inline constexpr const char* kInterstitialId = "ca-app-pub-1111111111111111/4444444444";
inline constexpr const char* kGameId = "5550001";
inline constexpr const char* kSdkKey = "AbCdEfGhIjKlMnOpQrStUvWxYz";

/// Fills in the settings the designer gives every manager.
inline void configure(AdsManager& m) {
    m.AppAndroidId = kAppId;
    m.BannerAndroidId = kBannerId;
    m.InterstitialAndroidId = kInterstitialId;
    m.VidnetAd_AndroidId = kGameId;
    m.applovinAndroidKey = kSdkKey;
    m.rateUsLink = "https://play.example.com/store/apps/details?id=com.example.ironshift";
    m.moreAppsLink = "https://play.example.com/store/apps/dev?id=42";
    m.privacyPolicyLink = "https://example.com/ironshift/privacy";
}

/// Resets the module and the networks before and after; the doubles are installed first.
struct AdsModule {
    AdsModule() {
        registerAdsComponents();
        resetAdsState();
        resetAdNetworks();
        PrefsStore::setShared(PrefsStore::inMemory());
    }
    ~AdsModule() {
        resetAdsState();
        resetAdNetworks();
    }
};

class AdsTest : public testing::Test {
  protected:
    AdsTest() { installAdNetworks(asAdNetworks(doubles)); }

    /// A manager made the way a scene makes one: settings first, then it goes live.
    AdsManager& makeManager(const std::string& name = "Ads") {
        auto& o = h.make(name);
        o.setActive(false);
        auto& m = o.add<AdsManager>();
        configure(m);
        o.setActive(true);
        return m;
    }
    /// The calls made since the last `clearJournal`.
    const AdCallJournal& journal() const { return *doubles.journal; }
    void clearJournal() { doubles.journal->clear(); }
    ScriptedInterstitialAd& interstitial(size_t i) { return *doubles.adUnits->interstitials.at(i); }
    /// No log line holds an id, a unit or the key.
    void expectNoSettingInTheLog() {
        for (const auto& line : h.log().texts())
            for (const char* secret : {kAppId, kBannerId, kInterstitialId, kGameId, kSdkKey})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    AdsModule module;
    ScriptedAdNetworks doubles;
    Harness h;
};

}  // namespace iron::test
