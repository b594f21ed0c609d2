// Shared by the data tests: fixture folders, and the sample component types registered once.
#pragma once

#include <string>

#include "platform/data/data.h"
#include "platform/data/sample_components.h"

namespace iron::test {

inline std::string fixtureAssets() { return std::string(IRON_FIXTURES_DIR) + "/data/assets"; }
inline std::string brokenFixture(const std::string& name) {
    return std::string(IRON_FIXTURES_DIR) + "/data/broken/" + name;
}

/// Registers the sample types (once per process; the registry keeps the first registration).
inline void registerSamples() {
    static const bool done = (sample::registerSampleComponents(), true);
    (void)done;
}

/// A loader of the fixture assets that keeps sources, with the sample types registered.
inline SceneFiles& fixtureFiles() {
    registerSamples();
    static SceneFiles files(DataOptions{fixtureAssets(), true});
    return files;
}

}  // namespace iron::test
