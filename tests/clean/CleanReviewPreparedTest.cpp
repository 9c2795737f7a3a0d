// A look laid out ahead, off the main thread, loads as one laid out at once,
// with whatever the user changed since its layout began: the ticks read into
// its rows again, the controls picking its bands again.
#include "CleanFindings.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include "clean/services/CleanSelectionStore.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace cleanReviewPreparedTest {
namespace {

using enum CleanTarget;

// Findings of a few targets of every tick class and disposal, big untouched
// files of several kinds, names and sizes that tie; no two share an id.
rc::Gen<std::vector<CleanFinding>> genLook() {
    return rc::gen::exec([] {
        const std::array targets{appCaches, appLogs,          largeOldFiles,   trash,
                                 purgeableSpace, orphanedAppData, iosDeviceBackups, crashReports};
        const std::array names{"a", "B", "cache", "b.mov", "old.jpg", "x.zip", "notes.pdf", "a10", "a9"};
        const std::array<std::int64_t, 4> sizes{0, 1'000, 1'000, 7'000'000};
        std::vector<CleanFinding> look;
        std::set<std::string> ids;
        const int count = *rc::gen::inRange(0, 40);
        for (int index = 0; index < count; ++index) {
            const CleanTarget target = *rc::gen::elementOf(targets);
            const std::string folder = *rc::gen::elementOf(std::array{"/h/one", "/h/two/deep"});
            CleanFinding made = test::finding(target, folder + "/" + *rc::gen::elementOf(names),
                                              *rc::gen::elementOf(sizes));
            if (ids.insert(made.id()).second) look.push_back(std::move(made));
        }
        return look;
    });
}

// One thing the user does on the page.
struct Act {
    enum class Kind { toggle, lane, query, order, ascending, all, none, recommended };
    Kind kind = Kind::toggle;
    int value = 0;
};

std::ostream& operator<<(std::ostream& out, const Act& act) {
    return out << static_cast<int>(act.kind) << ":" << act.value;
}

// Acts of any kind; `whileLooking`: only those that do not read the findings
// shown (a Select All picks what the page lists, which a look not yet laid
// out is not).
rc::Gen<std::vector<Act>> genActs(bool whileLooking = false) {
    return rc::gen::exec([whileLooking] {
        std::vector<Act> acts;
        const int count = *rc::gen::inRange(0, 8);
        for (int index = 0; index < count; ++index) {
            auto kind = static_cast<Act::Kind>(*rc::gen::inRange(0, 8));
            if (whileLooking && (kind == Act::Kind::all || kind == Act::Kind::none)) kind = Act::Kind::recommended;
            acts.push_back({kind, *rc::gen::inRange(0, 100)});
        }
        return acts;
    });
}

void perform(CleanSelectionStore& store, const Act& act, const std::vector<CleanFinding>& look) {
    const std::array queries{"", "a", " b ", "zz", "cach", "mov"};
    switch (act.kind) {
        case Act::Kind::toggle:
            if (!look.empty()) store.toggle(look[static_cast<std::size_t>(act.value) % look.size()]);
            return;
        case Act::Kind::lane: store.setLane(allCases<CleanLaneScope>()[act.value % 3]); return;
        case Act::Kind::query: store.setQuery(queries[static_cast<std::size_t>(act.value) % queries.size()]); return;
        case Act::Kind::order: store.setOrder(act.value % 2 ? CleanRowOrder::name : CleanRowOrder::size); return;
        case Act::Kind::ascending: store.setAscending(act.value % 2 == 1); return;
        case Act::Kind::all:
        case Act::Kind::none:
            store.selection.setTicked(store.selectableFindings(), act.kind == Act::Kind::all);
            store.resync();
            return;
        case Act::Kind::recommended:
            store.selection.reset();
            store.resync();
            return;
    }
}

// Everything the page reads of a review, compared.
void assertSameReview(const CleanSelectionStore& landed, const CleanSelectionStore& atOnce,
                      const std::vector<CleanFinding>& earlier) {
    RC_ASSERT(landed.findings() == atOnce.findings());
    RC_ASSERT(landed.selection == atOnce.selection);
    RC_ASSERT(landed.allBands() == atOnce.allBands());
    RC_ASSERT(landed.bands() == atOnce.bands());
    RC_ASSERT(landed.plan() == atOnce.plan());
    RC_ASSERT(landed.selectableFindings() == atOnce.selectableFindings());
    for (const auto* findings : {&atOnce.findings(), &earlier}) {
        for (const CleanFinding& finding : *findings) {
            const CleanRowSelection* row = landed.rowWithID(finding.id());
            const CleanRowSelection* expected = atOnce.rowWithID(finding.id());
            RC_ASSERT((row == nullptr) == (expected == nullptr));
            if (row) RC_ASSERT(*row == *expected);
            RC_ASSERT(landed.cardOfRow(finding.id()) == atOnce.cardOfRow(finding.id()));
        }
    }
    for (const CleanReviewBand& band : atOnce.allBands()) {
        for (const CleanReviewSection& section : band.sections) {
            const CleanSectionSelection* card = landed.cardWithID(section.id);
            RC_ASSERT(card != nullptr);
            RC_ASSERT(*card == *atOnce.cardWithID(section.id));
        }
    }
}

TEST(CleanReviewPrepared, ALookLaidOutAheadLoadsAsOneLaidOutAtOnceWithEveryChangeMadeSince) {
    test::ensureApp();
    auto run = test::runProperty("a look laid out ahead loads as one laid out at once", [] {
        const auto earlier = *genLook();
        const auto look = *genLook();
        const auto before = *genActs();
        const auto meanwhile = *genActs(true);
        RC_LOG() << "earlier " << earlier.size() << " findings, look " << look.size() << " findings\n";

        CleanSelectionStore atOnce;
        CleanSelectionStore ahead;
        for (CleanSelectionStore* store : {&atOnce, &ahead}) {
            store->apply(CleanScanSnapshot{.findings = earlier});
            for (const Act& act : before) perform(*store, act, earlier);
        }
        // The layout begins on a worker with the inputs as they are now;
        // the user goes on meanwhile.
        QFuture<CleanSelectionStore::Prepared> laying =
            QtConcurrent::run(CleanSelectionStore::prepare, look, ahead.layoutInputs());
        atOnce.apply(CleanScanSnapshot{.findings = look});
        for (const Act& act : meanwhile) {
            perform(atOnce, act, look);
            perform(ahead, act, look);
        }
        CleanSelectionStore::Prepared prepared = laying.takeResult();
        RC_ASSERT(prepared.findings() == look);
        ahead.load(std::move(prepared));
        assertSameReview(ahead, atOnce, earlier);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace cleanReviewPreparedTest
}  // namespace vantry
