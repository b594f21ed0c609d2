// The progress module: what the game remembers between runs, and the running battle's choice.
//
// What it offers: the one table of stored keys with typed reads and writes (saved_progress.h),
// the player's settings in a table of their own (player_settings.h),
// the wallets' one change path (wallet.h), stored indices checked against the arrays they index
// (stored_index.h), and the battle's checked level and vehicle index (battle_indices.h).
//
// Who calls it, when: every game module, on the main thread, whenever it needs a stored value
// (nothing is cached). It sits below battle, vehicle, combat, menus and ads, and builds only
// on the platform.
//
// What it keeps process-wide: nothing; the battle's indices are a service of its scene.
#pragma once

#include "progress/battle_indices.h"
#include "progress/player_settings.h"
#include "progress/saved_progress.h"
#include "progress/stored_index.h"
#include "progress/wallet.h"
