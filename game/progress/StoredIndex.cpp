/*
 * Reads a list position from the progress store and folds it into the list's present length,
 * logging a warning when the stored value did not fit.
 */
#include "game/progress/StoredIndex.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/store/ProgressStore.h"

namespace game {

StoredIndex::StoredIndex(std::string_view key, std::string reader)
    : key_(key), reader_(std::move(reader)) {}

int StoredIndex::raw() const {
    return engine::ProgressStore::current().getInt(key_);
}

int StoredIndex::read(int count) {
    return wrap(raw(), count);
}

int StoredIndex::wrap(int value, int count) {
    // An empty list returns 0 without a warning, before a remainder by zero could be taken.
    if (count <= 0) return 0;
    if (value >= 0 && value < count) return value;
    // With five entries, 7 becomes 2 and -1 becomes 4.
    const int wrapped = engine::math::wrapIndex(value, count);
    if (!warned_ || warnedValue_ != value) {
        warned_ = true;
        warnedValue_ = value;
        engine::Log::warning(reader_ + ": stored \"" + key_ + "\" " + std::to_string(value) +
                             " lies outside the list of " + std::to_string(count) + "; using " +
                             std::to_string(wrapped));
    }
    return wrapped;
}

}  // namespace game
