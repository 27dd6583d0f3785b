// The main of benchmark programs with size sweeps: Google Benchmark's own, with the growth exponents
// printed after the report. Asked for another format (--benchmark_format=json, as scripts/bench does),
// it leaves the report to the library so the output stays that format.
#include "Bench/Support/GrowthExponent.h"

#include <string_view>

int main(int argc, char** argv) {
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("--benchmark_format=") && argument != "--benchmark_format=console") {
            console = false;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (console) {
        TestSupport::GrowthReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
