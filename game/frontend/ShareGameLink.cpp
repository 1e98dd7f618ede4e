#include "game/frontend/ShareGameLink.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Bindings.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/AdsController.h"

namespace game {
namespace {

// Package identifiers are letters, digits, '_' and '.', so one appended to the store prefix
// cannot change anything but the app the page is about.
bool isPackageIdentifier(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '.';
    });
}

}  // namespace

// What content may bind to.
const engine::BindableOperations<ShareGameLink> bindings{
    {"Share", &ShareGameLink::Share},
    {"RateUs", &ShareGameLink::RateUs},
    {"More", &ShareGameLink::More},
    {"CustomLink", &ShareGameLink::CustomLink}};

void ShareGameLink::onCreate() {
    subject = storePagePrefix + packageIdentifier;
    ShareMessage = subject;
}

void ShareGameLink::Share() {
    if (engine::Application::isMobilePlatform()) {
        engine::Application::share(subject, ShareMessage);
        return;
    }
    // A desktop has no share sheet: the link goes to the clipboard, with a short notice.
    engine::Application::setClipboardText(ShareMessage);
    engine::Log::debug("game link copied to the clipboard: " + ShareMessage);
    if (copiedNotice) {
        copiedNotice->setActive(true);
        callLater("HideCopiedNotice", noticeSeconds, [this] {
            if (copiedNotice) copiedNotice->setActive(false);
        });
    }
}

void ShareGameLink::RateUs() {
    engine::Application::openAddress(storePagePrefix + packageIdentifier);
}

void ShareGameLink::More() {
    const AdsController* ads = AdsController::Instance();
    if (!ads) {
        engine::Log::warning("ShareGameLink.More: no ad controller holds the more-games address");
        return;
    }
    engine::Application::openAddress(ads->ids().MoreLink);
}

void ShareGameLink::CustomLink(const std::string& link) {
    if (!isPackageIdentifier(link)) {
        engine::Log::warning(name() + ": \"" + link +
                             "\" is not a package identifier (letters, digits, '_' and '.'); "
                             "no store page opened");
        return;
    }
    engine::Application::openAddress(storePagePrefix + link);
}

}  // namespace game
