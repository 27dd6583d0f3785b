#pragma once

#include "HyperCasual/Statistics/IFunction.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace StatisticsTesting {

// Wraps a lambda and counts how often it is evaluated.
class CountingFunction : public Velkor::Statistics::IFunction {
public:
    explicit CountingFunction(std::function<double(double)> f, double hint = 0.0, bool domainPositive = false)
        : _f(std::move(f)), _hint(hint), _domainPositive(domainPositive) {}

    double Evaluate(double x) const override {
        ++evaluations;
        return _f(x);
    }
    double NonZeroHintX() const override { return _hint; }
    bool DomainPositive() const override { return _domainPositive; }

    mutable int evaluations = 0;

private:
    std::function<double(double)> _f;
    double _hint;
    bool _domainPositive;
};

inline double NormalDensity(double x) {
    return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

} // namespace StatisticsTesting
