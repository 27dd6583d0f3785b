#pragma once

#include "Engine/Core/Application.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// One network interface as the reachability check sees it.
struct NetworkInterfaceState {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address is assigned
};

// A machine is reachable when some interface other than loopback is up with an address. A desktop
// cannot tell carrier data from a local network, so it always reports the local network.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceState>& interfaces);

// The machine's interfaces right now (getifaddrs); empty when they cannot be read.
std::vector<NetworkInterfaceState> ReadNetworkInterfaces();

// Internet reachability of this machine, read afresh at every call, unless forced offline.
class Reachability {
public:
    NetworkReachability Current() const;

    // Forces "not reachable" (for --offline and tests); false goes back to the real check.
    void SetOffline(bool offline) { offline_ = offline; }
    bool offline() const { return offline_; }

    // Makes `application.internetReachability()` ask this object. It must outlive the application's use.
    void Attach(Application& application) const;

private:
    bool offline_ = false;
};

} // namespace Engine
