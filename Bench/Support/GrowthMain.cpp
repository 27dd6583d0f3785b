// The main of benchmark programs with size sweeps: Google Benchmark's own, with the growth exponents
// printed after the report.
#include "Bench/Support/GrowthExponent.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TestSupport::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
