#include "Engine/Platform/Reachability.h"

#include <algorithm>
#include <map>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace Engine {

NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceState>& interfaces) {
    const bool reachable = std::any_of(interfaces.begin(), interfaces.end(), [](const auto& state) {
        return state.up && !state.loopback && state.hasAddress;
    });
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

#if defined(__EMSCRIPTEN__)

namespace {
// Only "==" in EM_JS bodies: C++ tools (clang-format) split "===" into "== =".
EM_JS(int, BrowserIsOnline, (), { return typeof navigator != "object" || navigator.onLine ? 1 : 0; });
} // namespace

// A page sees no interfaces: the browser's online flag stands for one that is up with an address.
std::vector<NetworkInterfaceState> ReadNetworkInterfaces() {
    NetworkInterfaceState browser;
    browser.name = "browser";
    browser.up = BrowserIsOnline() != 0;
    browser.hasAddress = browser.up;
    return {browser};
}

#else

std::vector<NetworkInterfaceState> ReadNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return {};
    }
    // getifaddrs lists an interface once per address (and once for its link layer): merge by name.
    std::map<std::string, NetworkInterfaceState> byName;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        auto& state = byName[entry->ifa_name];
        state.name = entry->ifa_name;
        state.up = state.up || (entry->ifa_flags & IFF_UP) != 0;
        state.loopback = state.loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        state.hasAddress = state.hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    std::vector<NetworkInterfaceState> interfaces;
    interfaces.reserve(byName.size());
    for (auto& [name, state] : byName) {
        interfaces.push_back(std::move(state));
    }
    return interfaces;
}

#endif

NetworkReachability Reachability::Current() const {
    return offline_ ? NetworkReachability::NotReachable : ReachabilityOf(ReadNetworkInterfaces());
}

void Reachability::Attach(Application& application) const {
    application.SetReachabilityProbe([this] { return Current(); });
}

} // namespace Engine
