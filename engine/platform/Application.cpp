/*
 * Keeps what a run asks of the operating system in a service of the current runtime. Apart from
 * addressProblem, the static calls reach that service through state(), so they need a current
 * runtime. An address passes addressProblem first, is then recorded, and goes to opener_ if one is
 * set. useSystemOpener points opener_ at a SystemOpener owned here, whose children endFrame reaps.
 * Share requests, reachability and the kind of device are only stored; the clipboard text is
 * stored and also passed to a writer if there is one.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SystemOpener.h"

namespace engine {
namespace {

// The parameter has to be unsigned: as a signed char, a UTF-8 byte such as 0xc3 would be negative,
// fall below 0x20 and count as a control character.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// The address as a log line can show it: control characters as \xNN.
std::string printable(std::string_view address) {
    std::string out;
    for (unsigned char c : address) {
        if (isControl(c)) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            // High four bits first, then the low four: a newline, 0x0a, becomes \x0a.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A host name (letters, digits, "-._~", percent escapes and bytes of UTF-8) or a bracketed IP
// literal. The sub-delimiters a URI allows in a registered name ("$&'()*+,;=!") name no host
// that resolves, and the system opener hands the address on to scripts of its own.
bool validHost(std::string_view host) {
    // front() needs a non-empty host, which addressProblem makes sure of before the call.
    if (host.front() == '[') {
        // More than two characters, so "[]" is refused while "[::1]" passes.
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1, [](unsigned char c) {
                   return std::isxdigit(c) || c == ':' || c == '.';
               });
    }
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        // strchr also finds the terminating zero, so c != 0 keeps a NUL byte from matching.
        return std::isalnum(c) || c >= 0x80 || (c != 0 && std::strchr("-._~%", c) != nullptr);
    });
}

}  // namespace

Application::Application(Runtime& runtime) : runtime_(&runtime) {}

// Defined here, where SystemOpener is a complete type, because the unique_ptr member must be able
// to delete it.
Application::~Application() = default;

Application& Application::state() {
    return Runtime::current().service<Application>();
}

std::string Application::addressProblem(std::string_view address) {
    if (address.empty()) return "it is empty";
    if (address.front() == '-') return "it starts with '-'";
    if (std::any_of(address.begin(), address.end(), isControl))
        return "it holds control characters";
    const auto colon = address.find(':');
    // Without a separator this is npos, the largest value, so no colon lies beyond it. In "/a:b"
    // the colon follows the slash, belongs to the path and ends no scheme.
    const auto firstSeparator = address.find_first_of("/?#");
    if (colon == std::string_view::npos || colon == 0 || colon > firstSeparator)
        return "it has no scheme (only http: and https: addresses are opened)";
    const std::string scheme = lowered(address.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return "only http: and https: addresses are opened, not " + scheme + ":";
    const std::string_view rest = address.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "it has no host";
    // When no separator follows, npos - 2 is still longer than the text, so substr takes all that
    // is left.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // The last colon starts a port unless a ']' follows it, which puts it inside an IP literal:
    // "[::1]:80" gives port "80" and host "[::1]", while "[::1]" has no port. An empty port, as in
    // "host:", passes.
    const auto portColon = authority.rfind(':');
    if (portColon != std::string_view::npos &&
        authority.find(']', portColon) == std::string_view::npos) {
        const std::string_view port = authority.substr(portColon + 1);
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return "its port is not a number";
        host = authority.substr(0, portColon);
    }
    if (host.empty()) return "its host is empty";
    if (!validHost(host)) return "its host holds characters a host name cannot have";
    return {};
}

void Application::quit() {
    Log::debug("quit requested");
    state().runtime_->requestQuit();
}

bool Application::openAddress(std::string_view address) {
    if (const std::string why = addressProblem(address); !why.empty()) {
        Log::warning("address \"" + printable(address) + "\" not opened: " + why);
        return false;
    }
    Application& s = state();
    // Recorded before the opener runs, so the address stays in the list whatever the opener
    // returns.
    s.openedAddresses_.emplace_back(address);
    if (!s.opener_) {
        // Logged without printable(), since addressProblem has already refused control characters.
        Log::debug("headless run, address not opened: " + std::string(address));
        return true;
    }
    return s.opener_(s.openedAddresses_.back());
}

const std::vector<std::string>& Application::openedAddresses() {
    return state().openedAddresses_;
}

void Application::setAddressOpener(AddressOpener opener) {
    Application& s = state();
    // opener_ may still hold a plain pointer to the SystemOpener destroyed here, so it is replaced
    // straight after, before it can be called again.
    s.systemOpener_.reset();
    s.opener_ = std::move(opener);
}

void Application::useSystemOpener(const std::string& program) {
    Application& s = state();
    s.systemOpener_ = std::make_unique<SystemOpener>(program);
    // A std::function must be copyable, so the lambda captures a plain pointer and systemOpener_
    // keeps the ownership; the two have to change together.
    s.opener_ = [opener = s.systemOpener_.get()](const std::string& address) {
        return opener->open(address);
    };
}

void Application::endFrame() {
    if (systemOpener_) systemOpener_->reapFinished();
}

void Application::share(std::string subject, std::string text) {
    // Logged first, because the next line moves from subject.
    Log::debug("share requested: " + subject);
    state().shareRequests_.push_back({std::move(subject), std::move(text)});
}

const std::vector<ShareRequest>& Application::shareRequests() {
    return state().shareRequests_;
}

void Application::setClipboardText(std::string text) {
    Application& s = state();
    // Stored first, so the writer receives the kept string, the same one clipboardText() returns.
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
