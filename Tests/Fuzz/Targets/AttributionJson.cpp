// `--attribution FILE`: the install's attribution, read at the attribution SDK's start.
#include "Sdk/Attribution/LocalAttribution.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Tests/Fuzz/FuzzInput.h"
#include "Tests/Support/LogCapture.h"

#include <stdexcept>

namespace FuzzTargets {

namespace {
// One store for the process: a fuzzer calls the entry millions of times, and a store's writer thread
// is too dear to start for each input. It keeps a bounded number of records.
Sdk::EventStore& SharedStore(const std::filesystem::path& folder) {
    static Sdk::EventStore store(folder / "attribution-store");
    return store;
}
} // namespace

int AttributionJson(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteInputFile(data, size, "attribution.json");
    Sdk::EventStore& store = SharedStore(file.parent_path());
    Sdk::MainThreadQueue queue;
    TestSupport::LogCapture log;
    Sdk::LocalAttribution attribution(store, queue, log.Sink(), {.attributionFile = file});
    int delivered = 0;
    attribution.Start({.appToken = "token",
                       .onAttributionChanged = [&delivered](const Sdk::AttributionData&) { ++delivered; }});
    queue.Pump();
    if (delivered != 1) {
        throw std::logic_error("the attribution was not delivered once");
    }
    for (const std::string& error : log.Messages(TestSupport::LogCapture::Level::Error)) {
        RequireNamesFile(error, file);
    }
    return 0;
}

} // namespace FuzzTargets
