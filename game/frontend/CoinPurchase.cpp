/*
 * Makes a purchase in one store operation, reading the balance inside it so that the check and the
 * debit use the same figure: 500 coins less a price of 300 leaves 200.
 */
#include "game/frontend/CoinPurchase.h"

#include "engine/store/ProgressStore.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/Progress.h"

namespace game {

Purchase buyWithCoins(float price, bool owned, std::string_view ownedKey) {
    if (owned) return Purchase::AlreadyOwned;
    engine::ProgressStore& store = engine::ProgressStore::current();
    // Set inside the operation and read after it, to tell too few coins from a failed write.
    bool affordable = false;
    const bool stored = store.atomically([&] {
        const float coins = balance();
        affordable = coins >= price;
        if (!affordable) return;
        setBalance(coins - price);
        store.setInt(ownedKey, 1);
    });
    if (!affordable) {
        MainMenu::instance->NotEnoughMoney->setActive(true);
        return Purchase::TooFewCoins;
    }
    return stored ? Purchase::Bought : Purchase::NotStored;
}

}  // namespace game
