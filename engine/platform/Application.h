#pragma once
// The app as the operating system sees it, for the current runtime: quitting, opening an
// address, sharing, the clipboard, network reachability and the kind of device.
//
// Headless runs never open anything: addresses and share requests are logged and kept in
// lists that tests read, and the clipboard is a string of our own. A windowed run installs the
// system opener (useSystemOpener), which starts the system's opener directly, without a shell,
// and reaps it at the end of a frame; a windowed backend may install a clipboard writer.
#include <functional>
#include <memory>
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

class SystemOpener;

class Application : public RuntimeService {
public:
    // Returns whether the address was handed on.
    using AddressOpener = std::function<bool(const std::string& address)>;
    using ClipboardWriter = std::function<void(const std::string& text)>;

    explicit Application(Runtime& runtime);
    ~Application() override;

    // Ends the run after the current frame.
    static void quit();

    // Opens a web address in the system's browser. Only http: and https: addresses with a host
    // are opened; anything else (another scheme, no scheme, a leading '-', a control character,
    // an empty host or one with characters no host name has) is refused with a warning and
    // false. Without an opener (headless runs) the address is recorded and logged, and the call
    // reports true. False when the opener could not be started (an address longer than the
    // system passes to a program, 128 KiB on Linux, is one it cannot start with).
    static bool openAddress(std::string_view address);
    // Why openAddress would refuse `address`; empty when it would open it.
    static std::string addressProblem(std::string_view address);
    // Every address handed on (or, headless, recorded) so far.
    static const std::vector<std::string>& openedAddresses();
    // nullptr goes back to recording only.
    static void setAddressOpener(AddressOpener opener);
    // Hands addresses to the system opener `program` found on PATH (see SystemOpener).
    static void useSystemOpener(const std::string& program = "xdg-open");
    // Reaps the system opener's finished children.
    void endFrame() override;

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
    std::unique_ptr<SystemOpener> systemOpener_;
    std::vector<std::string> openedAddresses_;
    std::vector<ShareRequest> shareRequests_;
    ClipboardWriter clipboardWriter_;
    std::string clipboard_;
    InternetReachability reachability_ = InternetReachability::ViaLocalAreaNetwork;
    bool mobile_ = false;
};

}  // namespace engine
