#pragma once
// Designer-set lists are indexed by positions the code computes. A position outside its list is
// a content fault: it throws an error naming the list, which the dispatcher logs, instead of
// reading past the end.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

template <class T>
T& listItem(std::vector<T>& list, int index, std::string_view listName) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range(std::string(listName) + " has no entry " + std::to_string(index) +
                                " (it holds " + std::to_string(list.size()) + ")");
    return list[static_cast<std::size_t>(index)];
}

// (count + index + step) mod count: browsing one step either way round a list of `count`.
inline int cycleIndex(int index, int step, std::size_t count, std::string_view listName) {
    if (count == 0) throw std::out_of_range(std::string(listName) + " is empty");
    const int n = static_cast<int>(count);
    return ((n + index + step) % n + n) % n;
}

}  // namespace game
