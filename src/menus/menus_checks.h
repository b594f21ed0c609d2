// The menus' checks of designer data, run by `ironshift check` on every scene file.
#pragma once

namespace iron {

/// Adds the checks; `registerMenusComponents()` calls it.
void registerMenusChecks();

}  // namespace iron
