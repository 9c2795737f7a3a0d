// One folder-watch delivery as the main thread weighs it: the Trash names
// of the delivery, 400 ledger records against 300 entries on disk (a few
// missing, one in the Trash), then the leftovers decision and the offer's
// wording. Pure work; no disk and no timer.
#include "apps/DepartureSilence.h"
#include "apps/DepartureWeighing.h"
#include "apps/LeftoversOffers.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantry;
using namespace DepartureWeighing;

struct Fixture {
    Input input;
    std::set<std::string> paths;
    Fixture() {
        for (int i = 0; i < 400; ++i) {
            AppLedgerRecord record;
            record.bundlePath = "/usr/share/applications/app" + std::to_string(i) + ".desktop";
            record.identity.displayName = "Application Number " + std::to_string(i);
            record.identity.bundleID = "org.bench.app" + std::to_string(i);
            if (i % 3 == 0) record.identity.teamID = "TEAM" + std::to_string(i % 7);
            record.lastSeen = Date(std::chrono::seconds(700'000'000 + i));
            input.records.push_back(record);
            if (i < 300) input.onDisk.push_back({record.bundlePath, record.identity.bundleID, record.identity.teamID,
                                                 record.identity.displayName});
        }
        input.now = Clock::now();
        input.running = {"org.bench.app350"};
        paths = {"/home/u/.local/share/Trash/files/app399.desktop", "/usr/share/applications/app399.desktop"};
    }
};

void BM_OneDelivery(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        Input input = fixture.input;
        input.trashedNames = trashedNames(fixture.paths, "/home/u/.local/share/Trash/files");
        Verdict verdict = weigh(input);
        LeftoversDecisionInput offer;
        offer.departed = verdict.gone;
        for (const auto& record : verdict.gone) offer.firmBytes[record.bundlePath] = 4096;
        auto decision = decideLeftoversOffer(offer);
        // The offer the announcers get, worded from the priced apps' footprints.
        if (auto* priced = std::get_if<LeftoversDecision::Offer>(&decision.action)) {
            benchmark::DoNotOptimize(LeftoversOffers::offer(LeftoversOffers::subjects(priced->priced, {}, false), false));
        }
        benchmark::DoNotOptimize(decision);
        benchmark::DoNotOptimize(recheckDelay(verdict.pending, input.now, input.running));
    }
}
BENCHMARK(BM_OneDelivery)->Unit(benchmark::kMillisecond);

}  // namespace
