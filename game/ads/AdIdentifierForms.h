#pragma once
// The forms of the ad identifiers and store addresses that content supplies. Each reader
// returns the member's text or refuses the file with a ContentError naming the member.
#include <string>
#include <string_view>

namespace engine {
class ContentNode;
}

namespace game::ad_forms {

// 16 lowercase hexadecimal digits.
std::string adUnitId(const engine::ContentNode& node, std::string_view key);
// 7 decimal digits.
std::string videoGameId(const engine::ContentNode& node, std::string_view key);
// 86 characters of letters, digits, '-' and '_'.
std::string sdkKey(const engine::ContentNode& node, std::string_view key);
// An https address with a host, as the system opener takes it.
std::string storeAddress(const engine::ContentNode& node, std::string_view key);

}  // namespace game::ad_forms
