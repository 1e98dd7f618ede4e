#include "game/frontend/CoinPurchase.h"

#include "engine/store/ProgressStore.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/Progress.h"

namespace game {

Purchase buyWithCoins(float price, bool owned, std::string_view ownedKey) {
    if (owned) return Purchase::AlreadyOwned;
    const float coins = balance();
    if (coins >= price) {
        setBalance(coins - price);
        engine::ProgressStore::current().setInt(ownedKey, 1);
        return Purchase::Bought;
    }
    MainMenu::instance->NotEnoughMoney->setActive(true);
    return Purchase::TooFewCoins;
}

}  // namespace game
