#pragma once
// The app as the operating system sees it, for the current runtime: quitting, opening an
// address, sharing, the clipboard, network reachability and the kind of device.
//
// Headless runs never open anything: addresses and share requests are logged and kept in
// lists that tests read, and the clipboard is a string of our own. A windowed backend installs
// an opener that starts the system's opener directly, without a shell, and may install a
// clipboard writer.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine {

enum class InternetReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct ShareRequest {
    std::string subject;
    std::string text;
};

class Application : public RuntimeService {
public:
    using AddressOpener = std::function<void(const std::string& address)>;
    using ClipboardWriter = std::function<void(const std::string& text)>;

    explicit Application(Runtime& runtime);

    // Ends the run after the current frame.
    static void quit();

    // Opens `address` (a scheme followed by ':'; no spaces or control characters) in the
    // system's browser or store app. A malformed address is refused with an error line.
    static bool openAddress(std::string_view address);
    static const std::vector<std::string>& openedAddresses();
    // nullptr goes back to logging only.
    static void setAddressOpener(AddressOpener opener);

    // Hands a text to the system's share dialog.
    static void share(std::string subject, std::string text);
    static const std::vector<ShareRequest>& shareRequests();

    // Puts `text` on the clipboard; the last text is kept either way.
    static void setClipboardText(std::string text);
    static const std::string& clipboardText();
    // nullptr goes back to keeping the text only.
    static void setClipboardWriter(ClipboardWriter writer);

    static InternetReachability internetReachability();
    static void setInternetReachability(InternetReachability reachability);

    // Phones and tablets read touches where desktops read the mouse.
    static bool isMobilePlatform();
    static void setMobilePlatform(bool mobile);

private:
    static Application& state();

    Runtime* runtime_;
    AddressOpener opener_;
    std::vector<std::string> openedAddresses_;
    std::vector<ShareRequest> shareRequests_;
    ClipboardWriter clipboardWriter_;
    std::string clipboard_;
    InternetReachability reachability_ = InternetReachability::ViaLocalAreaNetwork;
    bool mobile_ = false;
};

}  // namespace engine
