#include "monitoring/ListingPace.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vantry {
namespace listingPaceTest {
namespace {

// A follower of changes that asks the pace at each change and lists at
// once, or at the moment the pace names (one listing for all that waited).
// Listings take their generated cost; a change while one runs waits for it.
struct Listing {
    double began;
    double took;
};

std::vector<Listing> follow(ListingPace& pace, const std::vector<double>& changes, const std::vector<double>& costs) {
    std::vector<Listing> listings;
    std::optional<double> promised;
    std::size_t cost = 0;
    auto list = [&](double at) {
        const double took = costs[cost++ % costs.size()];
        listings.push_back({at, took});
        pace.listed(at, took);
        promised.reset();
    };
    for (double change : changes) {
        if (promised && *promised <= change) list(*promised);
        const double busyUntil = listings.empty() ? 0 : listings.back().began + listings.back().took;
        const double at = std::max(change, busyUntil);
        const double wait = pace.waitAt(at);
        if (wait <= 0 && !promised) list(at);
        else if (!promised) promised = at + wait;
    }
    if (promised) list(*promised);
    return listings;
}

// Package runs at any rhythm: what the listings cost keeps to the share of
// one core, every change is read by a listing that begins after
// it and within the longest wait of it (or of the listing it waited on), and
// a change after a quiet spell is read at once.
TEST(ListingPaceProperty, ListingsKeepToTheirShareAndReadEveryChange) {
    auto run = test::runProperty("listings keep to their share", [] {
        const double share = *rc::gen::element(0.001, 0.0025, 0.01, 0.05, 0.25, 1.0);
        const double longest = *rc::gen::inRange(1, 1200);
        const auto costCount = *rc::gen::inRange(1, 6);
        std::vector<double> costs;
        for (int index = 0; index < costCount; ++index) costs.push_back(*rc::gen::inRange(1, 3000) / 1000.0);
        const auto changeCount = *rc::gen::inRange(1, 60);
        std::vector<double> changes;
        double at = *rc::gen::inRange(0, 100);
        for (int index = 0; index < changeCount; ++index) {
            changes.push_back(at);
            at += *rc::gen::inRange(0, 900'000) / 1000.0;
        }
        ListingPace pace(share, longest);
        const auto listings = follow(pace, changes, costs);
        RC_ASSERT(!listings.empty());

        // Each listing's cost is the share of the time to the next one's
        // start, unless its spacing ran past the longest wait: over any run
        // of listings, what they cost is that share of the time they span.
        for (std::size_t first = 0; first < listings.size(); ++first) {
            double spent = 0;
            for (std::size_t next = first + 1; next < listings.size(); ++next) {
                if (listings[next - 1].took / share > longest) break;
                spent += listings[next - 1].took;
                RC_ASSERT(spent <= share * (listings[next].began - listings[first].began) + 1e-6);
            }
        }
        for (double change : changes) {
            // Read by a listing that begins after it, no later than the
            // longest wait after it or after the listing that ran then.
            const auto reader = std::ranges::find_if(listings, [&](const Listing& l) { return l.began >= change; });
            RC_ASSERT(reader != listings.end());
            double from = change;
            for (const Listing& l : listings)
                if (l.began < change && l.began + l.took > change) from = l.began + l.took;
            RC_ASSERT(reader->began <= std::max(change + longest, from) + 1e-6);
            // After a quiet spell, the spacing the last listing asked for
            // passed and it ended: read at once.
            const auto last = std::find_if(listings.rbegin(), listings.rend(),
                                           [&](const Listing& l) { return l.began < change; });
            const bool quiet = last == listings.rend() ||
                               (change >= last->began + last->took &&
                                change >= last->began + std::min(last->took / share, longest));
            if (quiet) RC_ASSERT(reader->began == change);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

// What one listing asks of the next, at the edges.
TEST(ListingPace, TheWaitAtItsEdges) {
    struct Case {
        const char* what;
        double share, longest, began, took, now, wait;
    };
    const Case cases[] = {
        {"nothing listed yet: at once", 0.0025, 900, -1, 0, 5, 0},
        {"0.65 s at a quarter percent: 260 s after it began", 0.0025, 900, 100, 0.65, 100.65, 259.35},
        {"the moment the spacing ends", 0.0025, 900, 100, 0.65, 360, 0},
        {"a listing that hung waits no more than the longest wait", 0.0025, 900, 100, 120, 130, 870},
        {"a share of nothing waits the longest wait", 0, 900, 100, 0.1, 100, 900},
        {"a clock reading before the listing began", 0.01, 900, 100, 1, 50, 150},
        {"a negative time taken counts as none", 0.01, 900, 100, -5, 100, 0},
    };
    for (const Case& c : cases) {
        ListingPace pace(c.share, c.longest);
        if (c.began >= 0) pace.listed(c.began, c.took);
        EXPECT_NEAR(pace.waitAt(c.now), c.wait, 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace listingPaceTest
}  // namespace vantry
