/*
 * Supplies integrands for the statistics tests: a lambda wrapped as an IFunction with a chosen
 * hint and domain flag, and the standard normal density.
 */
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
        : f_(std::move(f)), hint_(hint), domainPositive_(domainPositive) {}

    double Evaluate(double x) const override {
        ++evaluations;
        return f_(x);
    }
    double NonZeroHintX() const override { return hint_; }
    bool DomainPositive() const override { return domainPositive_; }

    // Mutable because Evaluate is const. Nothing resets it, so counts add up over successive calls
    // on the same object.
    mutable int evaluations = 0;

private:
    std::function<double(double)> f_;
    double hint_;
    bool domainPositive_;
};

inline double NormalDensity(double x) {
    return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

} // namespace StatisticsTesting
