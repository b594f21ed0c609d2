// The house ads' checks of designer data, run by `ironshift check` on every scene file.
#pragma once

namespace iron {

/// Adds the checks; `registerAdsComponents()` calls it.
void registerHouseAdsChecks();

}  // namespace iron
