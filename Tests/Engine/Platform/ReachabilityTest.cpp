/*
 * Checks how a list of network interfaces becomes a reachability answer, first on made-up states
 * and then on what the machine reports. The last test joins the two: the application's answer must
 * equal one worked out from a fresh reading, until the offline override is set.
 */
#include "Engine/Platform/Reachability.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Reachability, NeedsAnInterfaceOtherThanLoopbackThatIsUpWithAnAddress) {
    // The flags after the name are up, loopback and has-address, in that order.
    const NetworkInterfaceState loopback{"lo", true, true, true};
    struct Case {
        NetworkInterfaceState other;
        NetworkReachability expected;
    };
    for (const Case& c : {
             Case{{"eth0", true, false, true}, NetworkReachability::ReachableViaLocalAreaNetwork},
             Case{{"eth0", false, false, true}, NetworkReachability::NotReachable}, // down
             Case{{"eth0", true, false, false}, NetworkReachability::NotReachable}, // no address
             Case{{"lo2", true, true, true}, NetworkReachability::NotReachable},    // another loopback
         }) {
        // The working loopback is in every list, so the NotReachable cases also show that it does
        // not count by itself.
        EXPECT_EQ(ReachabilityOf({loopback, c.other}), c.expected) << c.other.name;
    }
    EXPECT_EQ(ReachabilityOf({}), NetworkReachability::NotReachable);
}

TEST(Reachability, ReadsTheMachinesInterfaces) {
    const auto interfaces = ReadNetworkInterfaces();
    const auto lo =
        std::find_if(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.name == "lo"; });
    if (lo == interfaces.end()) {
        GTEST_SKIP() << "no loopback interface in this network namespace";
    }
    EXPECT_TRUE(lo->loopback);
    EXPECT_TRUE(lo->up);
    EXPECT_TRUE(lo->hasAddress);
    // Each interface appears once even though getifaddrs lists it per address.
    for (const auto& state : interfaces) {
        EXPECT_EQ(std::count_if(interfaces.begin(), interfaces.end(),
                                [&state](const auto& other) { return other.name == state.name; }),
                  1);
    }
}

TEST(Reachability, OfflineOverrideWinsAndTheApplicationAsksTheCheck) {
    Reachability reachability;
    Application application;
    reachability.Attach(application);
    // Both sides read the live machine, so this holds with or without a network.
    EXPECT_EQ(application.internetReachability(), ReachabilityOf(ReadNetworkInterfaces()));
    // Set after Attach: the application must see the change without being attached again.
    reachability.SetOffline(true);
    EXPECT_EQ(application.internetReachability(), NetworkReachability::NotReachable);
}

} // namespace
} // namespace Engine
