// Names of the ad outcomes, and the default poster to the engine's main-thread queue.
#include "platform/adnet/ad_types.h"

#include "platform/engine/engine.h"

namespace iron {

// Binds posted work to the engine that runs at the time of the call, and gives the ad outcomes
// printable names. The poster is fetched once and copied into the returned function, so later
// posts do not go through engine() again. The name functions answer "?" for a value outside their
// enum.
MainThreadPost enginePost() {
    MainThreadPoster poster = engine().poster();
    return [poster](std::function<void()> work) { poster.post(std::move(work)); };
}

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "?";
}

const char* cachedAdErrorName(CachedAdError error) {
    switch (error) {
        case CachedAdError::Internal:
            return "Internal";
        case CachedAdError::NoConnection:
            return "NoConnection";
        case CachedAdError::NoAdFound:
            return "NoAdFound";
        case CachedAdError::NotStarted:
            return "NotStarted";
    }
    return "?";
}

}  // namespace iron
