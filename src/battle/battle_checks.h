// The battle's checks of designer data, run by `ironshift check` on every scene file.
#pragma once

namespace iron {

/// Adds the checks; `registerBattleComponents()` calls it.
void registerBattleChecks();

}  // namespace iron
