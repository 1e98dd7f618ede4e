/*
 * Derives a repeatable series of purchases, earnings and resets from a seed, carries them out on
 * the game's own menu and controllers, and models what the progress store should hold afterwards.
 * An operation from operationAt goes both to GameOperations::perform, which acts on the current
 * store, and to ExpectedProgress::apply, which does the same sums in memory. Both answer with an
 * Outcome to compare, and difference() sets the model against what read() finds in the store. Both
 * sides take item counts and prices from harnessMenu, so they agree on what exists and what it
 * costs.
 */
#include "tests/reliability/GameOperations.h"

#include <functional>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/VideoAdService.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/AdCallBacks.h"
#include "game/ads/AdsController.h"
#include "game/frontend/CarsSelection.h"
#include "game/frontend/LevelsSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/level/DriftManager.h"
#include "game/level/GameManager.h"
#include "game/progress/ProgressKeys.h"

namespace reliability {
namespace {

// The balance the model assumes while the store has no total yet.
constexpr float startBalance = game::keys::DefaultBalance;  // coins
// Paints and tints are numbered 1 to 8; apply() looks up a price at number minus one, so the
// layout needs at least this many paint and tint prices.
constexpr int swatches = 8;

std::uint64_t mix(std::uint64_t x) {
    // splitmix64: every index of every seed gets its own well-spread number.
    x += 0x9e3779b97f4a7c15ull;
    // Each step can be undone, so two different inputs never give the same result; the unsigned
    // products wrap by design.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

// The counts must match the price lists: apply() indexes carPrices with any car number below cars.
// Changing a count also changes which operations an existing seed produces.
frontend_test::MenuLayout harnessMenu() {
    frontend_test::MenuLayout layout;
    layout.cars = 6;
    layout.ownColours = 6;
    layout.propertyPanels = 6;
    layout.carPrices = {0, 4000, 9000, 2500, 12000, 700};
    // The half coin makes balances fractional; a float holds halves exactly up to about eight
    // million, so the sums stay exact at these sizes.
    layout.levelPrices = {0, 1500, 2500.5f, 800};
    return layout;
}

// Depends on nothing but its arguments, so a single operation can be worked out again without
// replaying those before it.
Operation operationAt(std::uint64_t seed, std::uint64_t index) {
    // The seed is mixed before the index joins it. With a plain seed ^ index, seed 1 at index 2
    // and seed 3 at index 0 would both give 3 and share an operation.
    const std::uint64_t r = mix(mix(seed) ^ index);
    // Each shift draws a different number from the same r. Without it the item would follow the
    // roll: 100 and 8 are both multiples of 4, so a roll of 20 would allow only items 0 and 4 out
    // of eight.
    const auto pick = [&](int shift, int count) {
        return static_cast<int>((r >> shift) % static_cast<std::uint64_t>(count));
    };
    const frontend_test::MenuLayout menu = harnessMenu();
    // Out of 100 rolls, 20 buy a car, 15 each a paint, a tint or a level, 20 bank, 13 take the
    // reward and 2 reset. A roll of 64 still buys a level, 65 banks.
    const int roll = pick(0, 100);
    Operation op;
    if (roll < 20) {
        op = {OperationKind::BuyCar, pick(8, menu.cars), 0};
    } else if (roll < 35) {
        op = {OperationKind::BuyPaint, 1 + pick(8, swatches), 0};
    } else if (roll < 50) {
        op = {OperationKind::BuyTint, 1 + pick(8, swatches), 0};
    } else if (roll < 65) {
        op = {OperationKind::BuyLevel, pick(8, static_cast<int>(menu.levelPrices.size())), 0};
    } else if (roll < 85) {
        // Gives 0 to 2999 coins; banking nothing is a case of its own, since it can still create
        // the best score key.
        op = {OperationKind::Bank, 0, pick(16, 3000)};
    } else if (roll < 98) {
        op = {OperationKind::Reward, 0, 0};
    } else {
        op = {OperationKind::Reset, 0, 0};
    }
    return op;
}

// Item numbers appear as the keys use them: cars and levels from 0, paints and tints from 1.
std::string describe(const Operation& op) {
    switch (op.kind) {
        case OperationKind::BuyCar:
            return "buy car " + std::to_string(op.item);
        case OperationKind::BuyPaint:
            return "buy paint " + std::to_string(op.item);
        case OperationKind::BuyTint:
            return "buy tint " + std::to_string(op.item);
        case OperationKind::BuyLevel:
            return "buy level " + std::to_string(op.item);
        case OperationKind::Bank:
            return "bank " + std::to_string(op.coins) + " coins";
        case OperationKind::Reward:
            return "rewarded video";
        case OperationKind::Reset:
            return "reset";
    }
    return "?";
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Bought:
            return "bought";
        case Outcome::TooFewCoins:
            return "too few coins";
        case Outcome::AlreadyOwned:
            return "already owned";
        case Outcome::Banked:
            return "banked";
        case Outcome::Rewarded:
            return "rewarded";
        case Outcome::Reset:
            return "reset";
        case Outcome::NotStored:
            return "not stored";
    }
    return "?";
}

// ---- ExpectedProgress -------------------------------------------------------------------------

const char* const ExpectedProgress::startKeys[3] = {"Car0", "Color1", "level0"};

// Maps each key to whether it is stored as a float. read() and difference() both walk this map, so
// a key left out of it is never compared. It is built once, on the first call.
const std::map<std::string, bool>& ExpectedProgress::trackedKeys() {
    static const std::map<std::string, bool> keys = [] {
        namespace k = game::keys;
        std::map<std::string, bool> all{{std::string(k::TotalScore), true},
                                        {std::string(k::BestScore), true}};
        const frontend_test::MenuLayout menu = harnessMenu();
        for (int car = 0; car < menu.cars; ++car) all[k::Car(car)] = false;
        for (int n = 1; n <= swatches; ++n) all[k::Color(n)] = all[k::GlassColor(n)] = false;
        for (int p = 0; p < static_cast<int>(menu.levelPrices.size()); ++p)
            all[k::Level(p)] = false;
        return all;
    }();
    return keys;
}

// Leaves absent keys out instead of giving them a default, so that a missing key and a stored 0
// stay distinguishable. Integer flags become floats to share one map with the scores.
std::map<std::string, float> ExpectedProgress::read(engine::ProgressStore& store) {
    std::map<std::string, float> found;
    for (const auto& [key, isFloat] : trackedKeys()) {
        if (!store.hasKey(key)) continue;
        found[key] = isFloat ? store.getFloat(key) : static_cast<float>(store.getInt(key));
    }
    return found;
}

// Looks up without inserting; values_[key] would create the key and make an item count as owned.
float ExpectedProgress::get(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

// Marks the starting car, paint and level as owned. The total stays absent, and a reset removes
// these marks until this is called again.
void ExpectedProgress::applyStart() {
    for (const char* key : startKeys) values_[key] = 1;
}

Outcome ExpectedProgress::buy(const std::string& key, bool owned, float price) {
    if (owned) return Outcome::AlreadyOwned;
    const std::string total(game::keys::TotalScore);
    const float coins = get(total, startBalance);
    // The exact price is enough: 2500 coins buy an item at 2500 and leave 0.
    if (!(coins >= price)) return Outcome::TooFewCoins;
    // Written for a free item too, so buying car 0 after a reset makes the total appear with the
    // full starting balance.
    values_[total] = coins - price;
    values_[key] = 1;
    return Outcome::Bought;
}

// Ownership follows two rules, the same ones perform() tests: a car or level is owned once its key
// exists, whatever its value, while a paint or tint is owned only when its value is 1.
Outcome ExpectedProgress::apply(const Operation& op) {
    namespace k = game::keys;
    const frontend_test::MenuLayout menu = harnessMenu();
    const std::string total(k::TotalScore);
    switch (op.kind) {
        case OperationKind::BuyCar: {
            const std::string key = k::Car(op.item);
            return buy(key, values_.count(key) > 0,
                       static_cast<float>(menu.carPrices[static_cast<std::size_t>(op.item)]));
        }
        case OperationKind::BuyPaint: {
            const std::string key = k::Color(op.item);
            return buy(key, get(key, 0) == 1,
                       static_cast<float>(menu.paintPrices[static_cast<std::size_t>(op.item - 1)]));
        }
        case OperationKind::BuyTint: {
            const std::string key = k::GlassColor(op.item);
            return buy(key, get(key, 0) == 1,
                       static_cast<float>(menu.tintPrices[static_cast<std::size_t>(op.item - 1)]));
        }
        case OperationKind::BuyLevel: {
            const std::string key = k::Level(op.item);
            return buy(key, values_.count(key) > 0,
                       menu.levelPrices[static_cast<std::size_t>(op.item)]);
        }
        case OperationKind::Bank: {
            const float coins = static_cast<float>(op.coins);
            const std::string best(k::BestScore);
            // With no best score yet, banking 0 passes as 0 <= 0 and stores a best of 0; a strict
            // comparison would leave the key absent.
            if (get(best, 0) <= coins) values_[best] = coins;
            values_[total] = get(total, startBalance) + coins;
            return Outcome::Banked;
        }
        case OperationKind::Reward:
            values_[total] = get(total, startBalance) + game::AdsController::rewardCoins;
            return Outcome::Rewarded;
        case OperationKind::Reset:
            values_.clear();
            return Outcome::Reset;
    }
    // The known kinds never lead here, so a NotStored from perform() on one of them always
    // disagrees with the model.
    return Outcome::NotStored;
}

// Returns an empty string when both sides agree, otherwise one entry per differing key, such as "
// Car0: expected 1.000000, found absent;".
std::string ExpectedProgress::difference(const std::map<std::string, float>& observed) const {
    std::ostringstream out;
    for (const auto& [key, unused] : trackedKeys()) {
        const auto want = values_.find(key);
        const auto got = observed.find(key);
        const bool wantHas = want != values_.end();
        const bool gotHas = got != observed.end();
        // Values are compared without tolerance, so the model has to do its sums in float, as
        // apply() does.
        if (wantHas == gotHas && (!wantHas || want->second == got->second)) continue;
        out << ' ' << key << ": expected " << (wantHas ? std::to_string(want->second) : "absent")
            << ", found " << (gotHas ? std::to_string(got->second) : "absent") << ';';
    }
    return out.str();
}

// ---- GameOperations ---------------------------------------------------------------------------

GameOperations::GameOperations(engine::Runtime& runtime) {
    menu_ = std::make_unique<frontend_test::MenuScene>(runtime, harnessMenu());
    // A level controller to bank with and the ad controller and facade, on objects that stay
    // inactive: the operations run by themselves, as the result panel and the video call them.
    engine::SceneObject& holder = engine::SceneObject::create("Operations");
    holder.setActive(false);
    // One label stands in for all the score fields below, so none is left unset; their texts
    // overwrite each other and are not read here.
    engine::Ref<engine::TextLabel> label(&holder.addComponent<engine::TextLabel>());
    level_ = &holder.addComponent<game::GameManager>();
    for (engine::Ref<engine::TextLabel>* field :
         {&level_->TotalScore_completeHeader, &level_->BestScore_Complete,
          &level_->TotalScore_Complete, &level_->Total_Score_Complete,
          &level_->EarnedCoins_Complete, &level_->TotalScore_FailHeader, &level_->BestScore_Fail,
          &level_->TotalScore_Fail, &level_->Total_Score_Fail, &level_->EarnedCoins_Fail})
        *field = label;
    ads_ = &holder.addComponent<game::AdsController>();
    facade_ = &holder.addComponent<game::AdCallBacks>();
}

GameOperations::~GameOperations() = default;

namespace {

// What a buy button did, told from the store and the not-enough-coins message.
Outcome pressBuy(const std::function<bool()>& owned, const std::function<void()>& press) {
    // Ownership has to be asked before the press, since afterwards an old item and a new purchase
    // look alike. An owned item is still pressed, so a second charge would show up in the total.
    if (owned()) {
        press();
        return Outcome::AlreadyOwned;
    }
    // Hidden first, because a message left over from an earlier refusal would make a purchase that
    // was not stored pass for one with too few coins.
    game::MainMenu::instance->NotEnoughMoney->setActive(false);
    press();
    if (owned()) return Outcome::Bought;
    return game::MainMenu::instance->NotEnoughMoney->activeSelf() ? Outcome::TooFewCoins
                                                                  : Outcome::NotStored;
}

}  // namespace

Outcome GameOperations::perform(const Operation& op) {
    namespace k = game::keys;
    engine::ProgressStore& store = engine::ProgressStore::current();
    game::CarsSelection& garage = *menu_->garage;
    game::LevelsSelection& levels = *menu_->levels;
    // These return a test to run later, before and after the press, so the key is captured by
    // value: the parameter is gone by then.
    const auto exists = [&store](const std::string& key) {
        return [&store, key] { return store.hasKey(key); };
    };
    const auto valueOne = [&store](const std::string& key) {
        return [&store, key] { return store.getInt(key) == 1; };
    };
    switch (op.kind) {
        // The purchase applies to the car on show, so the loop steps forward until that is the
        // wanted one; it ends only if the number is one the garage can show.
        case OperationKind::BuyCar:
            while (garage.shownCar() != op.item) garage.NextCar();
            return pressBuy(exists(k::Car(op.item)), [&] { garage.UnlockCars(); });
        case OperationKind::BuyPaint:
            return pressBuy(valueOne(k::Color(op.item)),
                            [&] { garage.unlock_CarsColor(std::to_string(op.item)); });
        case OperationKind::BuyTint:
            return pressBuy(valueOne(k::GlassColor(op.item)),
                            [&] { garage.unlock_glassColor(std::to_string(op.item)); });
        case OperationKind::BuyLevel:
            while (levels.shownLevel() != op.item) levels.NextLevel();
            return pressBuy(exists(k::Level(op.item)), [&] { levels.UnlockLevel(); });
        case OperationKind::Bank:
            // Set before the call below, which banks this shared value and would otherwise use
            // whatever an earlier operation left.
            game::DriftManager::earnedCoin = op.coins;
            level_->ScoreInPlayerPref();
            // Banked, Rewarded and Reset only say that the call returned; whether the store
            // changed as it should shows in difference().
            return Outcome::Banked;
        case OperationKind::Reward:
            // Reports a finished video directly, so no advertisement has to be loaded or played.
            ads_->HandleShowResult(engine::ShowResult::Finished);
            return Outcome::Rewarded;
        case OperationKind::Reset:
            facade_->ResetStatus();
            return Outcome::Reset;
    }
    return Outcome::NotStored;
}

}  // namespace reliability
