#pragma once

#include <string>

namespace Velkor::HyperCasual {

// What the analytics and attribution reports read of a bought in-app store item.
struct StoreItem {
    std::string id;
    // The price in the store's currency as exact decimal text ("1.99"), never rounded through binary.
    std::string localizedPrice;
    std::string currencyCode;
    // The price as the store displays it ("$1.99").
    std::string priceString;
};

} // namespace Velkor::HyperCasual
