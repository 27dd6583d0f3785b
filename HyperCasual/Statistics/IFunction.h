#pragma once

namespace Velkor::Statistics {

// A one-dimensional function as the integration and domain search see it.
class IFunction {
public:
    virtual ~IFunction() = default;

    virtual double Evaluate(double x) const = 0;
    // A point at which the function is clearly non-zero; the domain search starts there.
    virtual double NonZeroHintX() const = 0;
    // The function is defined for positive x only.
    virtual bool DomainPositive() const = 0;
};

} // namespace Velkor::Statistics
