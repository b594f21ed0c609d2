// A battle's payout: the earnings, the wallets and the unlock in one commit.
#include "battle/battle_payout.h"

#include <functional>

#include "battle/game_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#include "progress/wallet.h"

namespace iron {

BattlePayout payOut(const GameManager& gm, bool won) {
    BattlePayout pay;
    pay.cash = int64_t(gm.Kills) * gm.CashPerKill;
    pay.coins = int64_t(gm.CoinsCollected) * gm.CoinsPerPickUp + (won ? gm.CoinsForWin : 0);
    // Both wallets and the unlock land together: a crash never leaves half a payout.
    try {
        auto payIn = [&] {
            const WalletChange added = progress::changeWallets(pay.cash, pay.coins);
            pay.cashAdded = added.cash;
            pay.coinsAdded = added.coins;
            // Unlock at the frontier only: the level won is the highest one unlocked.
            if (const int mode = progress::mode(); won && mode >= 0) {
                const int32_t unlocked = progress::levelsUnlocked(mode);
                if (gm.levelNo + 1 == unlocked) progress::setLevelsUnlocked(mode, unlocked + 1);
            }
        };
        // By reference: the commit's function then needs no storage of its own.
        PrefsStore::shared().commitTogether(std::ref(payIn));
    } catch (const PrefsError& e) {
        log::error(std::string("the battle's payout was not saved: ") + e.what());
        pay = BattlePayout{pay.cash, pay.coins, 0, 0, false, false};
    }
    pay.saved = pay.paid && PrefsStore::shared().notSaved().empty();
    return pay;
}

}  // namespace iron
