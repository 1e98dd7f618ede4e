/*
 * Checks that identifiers and addresses read from content have the right shape, and hands back the
 * text unchanged. The three identifier readers differ only in the length, character test and
 * message they give fixedForm. storeAddress has no fixed length and does its own test.
 */
#include "game/ads/AdIdentifierForms.h"

#include <algorithm>
#include <cctype>

#include "engine/content/ContentNode.h"
#include "engine/platform/Application.h"

namespace game::ad_forms {
namespace {

template <class Allowed>
std::string fixedForm(const engine::ContentNode& node, std::string_view key, std::size_t length,
                      Allowed allowed, std::string_view expected) {
    const engine::ContentNode member = node.member(key);
    std::string text = member.asString();
    // The length test is what refuses an empty text, since all_of is true for an empty range.
    if (text.size() != length || !std::all_of(text.begin(), text.end(), allowed))
        member.fail(expected);
    return text;
}

}  // namespace

std::string adUnitId(const engine::ContentNode& node, std::string_view key) {
    // Upper case is refused: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
    return fixedForm(
        node, key, 16, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); },
        "an ad unit id of 16 lowercase hexadecimal digits");
}

std::string videoGameId(const engine::ContentNode& node, std::string_view key) {
    return fixedForm(
        node, key, 7, [](unsigned char c) { return std::isdigit(c) != 0; },
        "a game id of 7 decimal digits");
}

std::string sdkKey(const engine::ContentNode& node, std::string_view key) {
    return fixedForm(
        node, key, 86, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; },
        "an SDK key of 86 letters, digits, '-' or '_'");
}

std::string storeAddress(const engine::ContentNode& node, std::string_view key) {
    const engine::ContentNode member = node.member(key);
    std::string text = member.asString();
    const bool https = text.size() > 8 &&
                       std::equal(text.begin(), text.begin() + 8, "https://", [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == b;
                       });
    if (!https || !engine::Application::addressProblem(text).empty())
        member.fail("an https address with a host");
    return text;
}

}  // namespace game::ad_forms
