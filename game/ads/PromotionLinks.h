#pragma once
// The four store addresses of the cross-promotion panel: publisher data, supplied by content
// (content/ads/promotion.json), each an https address.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct PromotionLinks {
    std::string PromoGameA;      // one other game of the publisher
    std::string PublisherGames;  // the publisher's page, listing all its games
    std::string PromoGameB;
    std::string PromoGameC;

    // Throws ContentError naming the file and the member.
    static PromotionLinks load(const std::filesystem::path& file);
};

// Relative to the content directory.
inline constexpr std::string_view promotionLinksFile = "ads/promotion.json";

}  // namespace game
