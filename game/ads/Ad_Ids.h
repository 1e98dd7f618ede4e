#pragma once
// The ad configuration: every identifier the ad controller hands to the ad services, the
// more-games address and the debug flag. Values are account data, supplied by content
// (content/ads/ad_ids.json); no code writes them.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class ContentNode;
}

namespace game {

class Ad_Ids {
public:
    std::string InterstitialAdUnitId;  // 16 lowercase hexadecimal digits
    std::string BannerAdUnitId;        // 16 lowercase hexadecimal digits
    std::string VideoGameId;           // 7 decimal digits
    std::string MediationSdkKey;       // 86 letters, digits, '-' or '_'
    std::string MoreLink;              // https address of the more-games page
    bool ShowDebugs = false;           // the facade's and the boot script's debug lines

    // Throws ContentError naming the file, the member and the form it needs.
    static std::shared_ptr<const Ad_Ids> load(const std::filesystem::path& file);
    static Ad_Ids read(const engine::ContentNode& root);
};

// Relative to the content directory.
inline constexpr std::string_view adIdsFile = "ads/ad_ids.json";

}  // namespace game
