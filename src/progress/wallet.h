// The wallets' one change path: battle payouts, the rewarded video and purchases all go here.
//
// A wallet holds a 32-bit value; a change that would pass either limit stops at it, so a wallet
// near 2,147,483,647 never wraps round. What each call returns is what the wallet really
// changed by, which is what the game shows and prints.
#pragma once

#include <cstdint>

namespace iron {

/// What two wallets really changed by.
struct WalletChange {
    int64_t cash = 0;
    int64_t coins = 0;
};

namespace progress {

enum class Wallet { Cash, Coins };

/// `wallet + amount`, kept within the 32-bit range.
int32_t saturatedSum(int32_t wallet, int64_t amount);
/// Adds `amount` (negative takes) to one wallet and writes it, even when nothing changes.
/// Returns what was really added.
int64_t addToWallet(Wallet wallet, int64_t amount);
/// Both wallets, written together (inside the caller's `commitTogether` when there is one).
WalletChange changeWallets(int64_t cash, int64_t coins);

}  // namespace progress
}  // namespace iron
