// ShowAds: a house-ad panel that alternates between two pictures and offers its close control after
// 2 s.
//
// Placed by the designer wherever a promotion may show; the scenes' controls call
// `ShowcharBoost()` to show the next picture and `Close_Show_Ads(name)` from the picture
// ("showads" opens its link) and from the close control (any other name only closes).
// `AdsNumber`, the picture last shown, is shared by every ShowAds of the process and kept
// across scene changes, so successive showings alternate 1, 0, 1, ... wherever they happen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/values.h"
#include "platform/ui/picture.h"

namespace iron {

class ShowAds : public Component {
  public:
    // ---- designer fields
    /// The house-ad picture; an object with an Image.
    ObjectRef Ads;
    ObjectRef CloseButton;
    /// The pictures; only the first two are used.
    std::vector<Media<Picture>> AdsSprite;
    /// The link of each picture, in the same order.
    std::vector<std::string> Adsurl;

    /// The picture last shown, 0 when the process starts; shared by every ShowAds.
    static inline int32_t AdsNumber = 0;
    /// The last ShowAds that reached its first frame.
    static inline Ref<ShowAds> instance;

    /// Sets `instance`; hides the picture and the close control.
    void onFirstFrame() override;

    /// Shows the other of the two pictures; the close control follows after 2 s of game time.
    void ShowcharBoost();
    /// Closes the house ad; `name` exactly "showads" opens the picture's link first.
    void Close_Show_Ads(std::string name);
    /// Waits 2 s of game time, then shows the close control.
    Routine ShowCloseButton();

    static constexpr float kCloseDelaySeconds = 2.0f;

    static void describe(TypeBuilder<ShowAds>& t);

  private:
    RoutineId closeDelay_ = 0;
};

}  // namespace iron
