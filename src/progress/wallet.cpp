// The wallets' one change path, saturating at the 32-bit limits.
#include "progress/wallet.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"

namespace iron::progress {

int32_t saturatedSum(int32_t wallet, int64_t amount) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // The amount itself may be any 64-bit value: clamp it first so the sum cannot overflow.
    const int64_t step = std::clamp(amount, lowest - highest, highest - lowest);
    return int32_t(std::clamp(int64_t(wallet) + step, lowest, highest));
}

int64_t addToWallet(Wallet wallet, int64_t amount) {
    const StoredKey& key = wallet == Wallet::Cash ? keys::TotalCash : keys::TotalCoins;
    const int32_t before = read(key);
    const int32_t after = saturatedSum(before, amount);
    write(key, after);
    return int64_t(after) - int64_t(before);
}

WalletChange changeWallets(int64_t cash, int64_t coins) {
    WalletChange added;
    PrefsStore& store = PrefsStore::shared();
    auto add = [&] {
        added.cash = addToWallet(Wallet::Cash, cash);
        added.coins = addToWallet(Wallet::Coins, coins);
    };
    store.commitTogether(std::ref(add));  // by reference: no storage for the function
    return added;
}

}  // namespace iron::progress
