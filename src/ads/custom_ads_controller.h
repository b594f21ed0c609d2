// CustomAdsController: a cross-promotion panel with a random picture that pauses the game while it
// shows.
//
// Placed by the designer; the scenes' controls call `ShowCustomAds()` to show it, `Cross()`
// to close it and `OpenUrl()` to follow the picture's link. Its close control appears after
// 3 s of real time, so it comes even though the panel has frozen the game; once shown it is
// never hidden again, so later showings in the same scene can be closed at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"

namespace iron {

class CustomAdsController : public Component {
  public:
    // ---- designer fields
    ObjectRef CustomAdsPanel;
    /// The close control.
    ObjectRef CrossBtn;
    Ref<Image> BannerAdImage;
    /// The pictures, at least one.
    std::vector<Media<Picture>> AdSprites;
    /// The link of each picture, in the same order.
    std::vector<std::string> AdsUrl;

    /// The picture on show.
    int32_t rand = 0;
    /// The last one activated.
    static inline Ref<CustomAdsController> instance;

    void onActivate() override;

    /// A random picture on the panel, the game frozen, the close control after 3 real seconds.
    void ShowCustomAds();
    /// Closes the panel and lets the game run again.
    void Cross();
    /// Opens the link of the picture on show, closes the panel and lets the game run again.
    void OpenUrl();
    /// Waits 3 s of real time, then shows the close control.
    Routine ShowCrossButton();

    static constexpr float kCloseDelaySeconds = 3.0f;

    static void describe(TypeBuilder<CustomAdsController>& t);
};

}  // namespace iron
