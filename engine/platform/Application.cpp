#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Why `address` cannot be handed to the system's opener, or empty when it can.
std::string whatIsWrong(std::string_view address) {
    if (address.empty()) return "it is empty";
    auto bad = [](unsigned char c) { return c <= ' ' || c == 0x7f; };
    if (std::any_of(address.begin(), address.end(), bad))
        return "it holds spaces or control characters";
    const auto colon = address.find(':');
    auto schemeChar = [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    };
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(address[0])) ||
        !std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon),
                     schemeChar))
        return "it does not start with a scheme such as https:";
    return {};
}

}  // namespace

Application::Application(Runtime& runtime) : runtime_(&runtime) {}

Application& Application::state() {
    return Runtime::current().service<Application>();
}

void Application::quit() {
    Log::debug("quit requested");
    state().runtime_->requestQuit();
}

bool Application::openAddress(std::string_view address) {
    if (const std::string why = whatIsWrong(address); !why.empty()) {
        Log::error("address \"" + std::string(address) + "\" not opened: " + why);
        return false;
    }
    Application& s = state();
    s.openedAddresses_.emplace_back(address);
    if (s.opener_) {
        s.opener_(s.openedAddresses_.back());
    } else {
        Log::debug("headless run, address not opened: " + std::string(address));
    }
    return true;
}

const std::vector<std::string>& Application::openedAddresses() {
    return state().openedAddresses_;
}

void Application::setAddressOpener(AddressOpener opener) {
    state().opener_ = std::move(opener);
}

void Application::share(std::string subject, std::string text) {
    Log::debug("share requested: " + subject);
    state().shareRequests_.push_back({std::move(subject), std::move(text)});
}

const std::vector<ShareRequest>& Application::shareRequests() {
    return state().shareRequests_;
}

void Application::setClipboardText(std::string text) {
    Application& s = state();
    s.clipboard_ = std::move(text);
    if (s.clipboardWriter_) s.clipboardWriter_(s.clipboard_);
}

const std::string& Application::clipboardText() {
    return state().clipboard_;
}

void Application::setClipboardWriter(ClipboardWriter writer) {
    state().clipboardWriter_ = std::move(writer);
}

InternetReachability Application::internetReachability() {
    return state().reachability_;
}

void Application::setInternetReachability(InternetReachability reachability) {
    state().reachability_ = reachability;
}

bool Application::isMobilePlatform() {
    return state().mobile_;
}

void Application::setMobilePlatform(bool mobile) {
    state().mobile_ = mobile;
}

}  // namespace engine
