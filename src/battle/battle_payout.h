// A battle's payout, done once for a win and a loss: both wallets and, for a win at the frontier,
// the next level, in one commit.
//
// A win pays `CashPerKill` a kill and `CoinsPerPickUp` a coin taken plus `CoinsForWin`; a loss
// the same without the bonus. Each wallet stops at its 32-bit limit. A store that refuses the
// commit (locked by another process for too long, the disk full) pays nothing and says so in
// the log; the battle still ends and tells the player that progress was not saved, as it does on
// a store that keeps nothing of this run.
#pragma once

#include <cstdint>

namespace iron {

class GameManager;

struct BattlePayout {
    /// What the battle earned, as the end panel shows it.
    int64_t cash = 0;
    int64_t coins = 0;
    /// What the wallets really gained (less than earned only at a wallet's limit, 0 if refused).
    int64_t cashAdded = 0;
    int64_t coinsAdded = 0;
    /// The store took the payout (perhaps only in memory).
    bool paid = true;
    /// And keeps it: false when it refused, or when it is the in-memory stand-in for a store
    /// that could not be used, or when it has refused a write before (nothing of this run is
    /// then reported as saved).
    bool saved = true;
};

/// Pays the battle `gm` ended: `won` adds the coin bonus and the unlock of the next level
/// when the level won is the highest one open in its environment.
BattlePayout payOut(const GameManager& gm, bool won);

}  // namespace iron
