#pragma once
// The game operations the kill harness runs: buying cars, paint, tint and levels, banking a
// level's coins, the rewarded video's coins and the reset, each through the component that
// does it in the game. The same seeded list of operations is known to the child that performs
// them and to the parent that checks what the store holds after a kill.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "tests/game/frontend/MenuScene.h"

namespace engine {
class ProgressStore;
class Runtime;
}  // namespace engine

namespace game {
class AdCallBacks;
class AdsController;
class GameManager;
}  // namespace game

namespace reliability {

enum class OperationKind { BuyCar, BuyPaint, BuyTint, BuyLevel, Bank, Reward, Reset };

struct Operation {
    OperationKind kind = OperationKind::Reward;
    int item = 0;   // the car, swatch (1 … 8) or level to buy
    int coins = 0;  // coins a level banks
};

enum class Outcome : std::uint8_t {
    Bought,
    TooFewCoins,
    AlreadyOwned,
    Banked,
    Rewarded,
    Reset,
    NotStored
};

// Operation number `index` of the run seeded `seed`, the same in every process.
Operation operationAt(std::uint64_t seed, std::uint64_t index);
std::string describe(const Operation& operation);
const char* outcomeName(Outcome outcome);

// The menu both sides assume: six cars, four levels and the usual swatches with their prices.
frontend_test::MenuLayout harnessMenu();

// What the store should hold of the keys the operations touch, worked out from the game's
// rules (the buy shape, banking, the reward, the reset) rather than from its code.
class ExpectedProgress {
public:
    // What the menu's start writes: the first car, paint swatch and level are owned.
    void applyStart();
    Outcome apply(const Operation& operation);

    // The tracked keys that are present, with their values.
    const std::map<std::string, float>& values() const { return values_; }
    // Every key an operation can touch.
    static const std::map<std::string, bool>& trackedKeys();  // key → stored as a float
    static std::map<std::string, float> read(engine::ProgressStore& store);
    // The keys the menu's start writes, which a kill during the start leaves written or not.
    static const char* const startKeys[3];

    // What `observed` differs in, as text; empty when it holds exactly this.
    std::string difference(const std::map<std::string, float>& observed) const;
    void adopt(std::map<std::string, float> observed) { values_ = std::move(observed); }

private:
    float get(const std::string& key, float fallback) const;
    Outcome buy(const std::string& key, bool owned, float price);

    std::map<std::string, float> values_;
};

// The child's side: the start scene's menu, a level controller that banks coins and the ad
// controller and facade, all running in `runtime` on the current store.
class GameOperations {
public:
    explicit GameOperations(engine::Runtime& runtime);
    ~GameOperations();
    GameOperations(const GameOperations&) = delete;
    GameOperations& operator=(const GameOperations&) = delete;

    Outcome perform(const Operation& operation);

private:
    std::unique_ptr<frontend_test::MenuScene> menu_;
    game::GameManager* level_ = nullptr;
    game::AdsController* ads_ = nullptr;
    game::AdCallBacks* facade_ = nullptr;
};

}  // namespace reliability
