#pragma once
// A list position kept in the store ("CurrentCar", "Propertiespanel", "CurrentLevel"). The
// game only ever writes positions inside its lists, but content may shrink a list between
// versions: a stored position outside the list wraps into it (the non-negative remainder), with
// one warning, the same way in the garage and in the level, so both show the same car.
#include <string>
#include <string_view>

namespace game {

class StoredIndex {
public:
    // `reader` names who reads it in the warning.
    StoredIndex(std::string_view key, std::string reader);

    // The stored value, 0 when absent.
    int raw() const;
    // The stored value wrapped into 0..count − 1; 0 for an empty list.
    int read(int count);
    // `value` wrapped into 0..count − 1 (0 for an empty list). A value outside the list is
    // warned about once per value, however often it is read.
    int wrap(int value, int count);

private:
    std::string key_;
    std::string reader_;
    bool warned_ = false;
    int warnedValue_ = 0;
};

}  // namespace game
