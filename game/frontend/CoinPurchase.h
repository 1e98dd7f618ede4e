#pragma once
// The shape every buy button of the menu shares (garage cars, paint and tint swatches, levels).
#include <string_view>

namespace game {

enum class Purchase { AlreadyOwned, Bought, TooFewCoins, NotStored };

// An item already owned costs nothing: the press only refreshes the buttons (a lock or buy
// button can be left showing on an owned item). Otherwise, when the balance covers `price`,
// the price is taken from it and `ownedKey` is stored as 1; when it does not, the menu's
// not-enough-coins message opens and nothing else changes. The debit and the item are one
// store operation: a kill or a failed write keeps both or neither (NotStored, logged by the
// store), so no coin is lost and nothing is given away.
Purchase buyWithCoins(float price, bool owned, std::string_view ownedKey);

}  // namespace game
