#pragma once

#include "HyperCasual/Analytics/Analytics.h"

namespace Velkor::HyperCasual {

// What the analytics queue needs of the app-analytics wrapper. Initializing and Ready together give
// three states: initialising (true, false), ready (false, true), unusable (false, false).
class IFirebaseWrapper {
public:
    virtual ~IFirebaseWrapper() = default;

    virtual bool Initializing() const = 0;
    virtual bool Ready() const = 0;
    virtual void SendEvent(const Analytics::Event& data) = 0;
    virtual void SendUserProperty(const Analytics::UserProperty& data) = 0;
};

} // namespace Velkor::HyperCasual
