/*
 * Measures how fast adaptive integration runs on a smooth peaked function, and how exact it is.
 * One density object serves the whole run and counts its evaluations, which are reported per
 * iteration beside the absolute error of the last result.
 */
#include "HyperCasual/Statistics/Integration.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

class NormalDensity : public Velkor::Statistics::IFunction {
public:
    double Evaluate(double x) const override {
        // The interface makes this method const, so the counter is mutable; it is never reset and
        // sums over the whole run.
        ++evaluations;
        return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
    }
    double NonZeroHintX() const override { return 0.0; }
    bool DomainPositive() const override { return false; }

    mutable long long evaluations = 0;
};

// The standard normal density on [-8, 8] to a relative tolerance of 1e-9, with and without the
// cumulative table.
void BM_IntegrateNormalDensity(benchmark::State& state) {
    const bool withCdf = state.range(0) != 0;
    NormalDensity density;
    std::vector<Velkor::Statistics::CdfEntry> cdf;
    double result = 0.0;
    for (auto _ : state) {
        result = Velkor::Statistics::Integration::IntegrateAdaptive(density, -8.0, 8.0, 0, 30, 1e-9,
                                                                    withCdf ? &cdf : nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.counters["evaluations"] = benchmark::Counter(static_cast<double>(density.evaluations) /
                                                       static_cast<double>(state.iterations()));
    // The exact integral over [-8, 8] is erf(8 / sqrt 2), so the difference is the true error.
    state.counters["abs_error"] = benchmark::Counter(std::abs(result - std::erf(8.0 / std::numbers::sqrt2)));
    if (withCdf) {
        state.counters["leaves"] = benchmark::Counter(static_cast<double>(cdf.size()));
    }
}

} // namespace

BENCHMARK(BM_IntegrateNormalDensity)->Arg(0)->Arg(1)->ArgName("cdf")->Unit(benchmark::kMicrosecond);
