// The own-documents table over 20,000 documents in 3,000 groups, offscreen.
// Targets: rebuilding the rows after a sort (search, sort within groups,
// the table's model and decision buttons) under 60 ms; a scroll frame under
// 8 ms with every group open. Making the rows of a new survey is measured
// apart (it happens once per look-through). Run alone:
//   vantry_bench --benchmark_filter=BM_DiskOwnFiles
#include "BenchWidgetApp.h"
#include "disk/OwnFilesGroupRows.h"
#include "disk/views/DiskOwnFilesTable.h"

#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

using namespace vantry;

// 2,999 families of six drafts (every tenth with a decision) and one group of
// the remaining 2,006 files.
std::vector<OwnFileGroup> groups() {
    // The fixed seed gives the same sizes and the same never-opened pattern on each run; the
    // opening times still move with the clock.
    std::mt19937 random(11);
    std::vector<OwnFileGroup> made;
    int file = 0;
    // Captures the file counter by reference, so each call takes the next number and no path
    // repeats. Families 0 and 97 share the folder "project 0", yet their drafts carry different
    // numbers.
    auto candidate = [&](int family) {
        FileCandidate made;
        made.path = "/home/user/Documents/project " + std::to_string(family % 97) + "/draft " + std::to_string(file++) +
                    ".odt";
        made.name = made.path.substr(made.path.rfind('/') + 1);
        made.bytes = static_cast<std::int64_t>(random() % 5'000'000u);
        made.lastOpened = random() % 3 == 0 ? LastOpened::never()
                                            : LastOpened::at(std::chrono::system_clock::now() -
                                                             std::chrono::hours(static_cast<int>(random() % 20'000)));
        return made;
    };
    for (int family = 0; family < 2'999; ++family) {
        OwnFileGroup group;
        group.id = "family " + std::to_string(family);
        group.title = "draft " + std::to_string(family);
        group.kind = family % 2 ? OwnFileGroup::Kind::versions : OwnFileGroup::Kind::copies;
        for (int member = 0; member < 6; ++member) group.files.push_back(candidate(family));
        // Must follow the member loop, because the decision names the group's first file.
        if (family % 10 == 0) group.decision = OwnFileDecision{"Keep One, Review 5", group.files[0].name, {}};
        made.push_back(std::move(group));
    }
    // The families have used numbers 0 to 17,993, so this group starts at 17,994. Its loop ends
    // only because each call to candidate advances the counter.
    OwnFileGroup rest;
    rest.id = "rest";
    rest.title = "Everything else in Documents";
    while (file < 20'000) rest.files.push_back(candidate(file));
    made.push_back(std::move(rest));
    return made;
}

// Member order matters: prepared is built from all, so all comes first. The table is bound to
// selection, sort and expanded, so it is declared last and destroyed before them.
struct TableFixture {
    std::set<std::string> selection;
    DiskFileSortOrder sort{{DiskFileSortKey::lastOpened, true}};
    std::set<std::string> expanded;
    std::vector<OwnFileGroup> all = groups();
    std::vector<OwnFilesGroupRows> prepared =
        OwnFilesGroupRows::prepare(all, {}, std::chrono::system_clock::now(), "/home/user");
    std::unique_ptr<DiskOwnFilesTable> table;

    TableFixture() {
        // Qt needs the application object before any widget is constructed.
        bench::widgetApp();
        // Every heading is put in the expanded set, so the scroll benchmark runs over open groups.
        for (const auto& group : all) expanded.insert(headingID(group.id));
        table = std::make_unique<DiskOwnFilesTable>(Binding<std::set<std::string>>::to(selection),
                                                    Binding<DiskFileSortOrder>::to(sort),
                                                    Binding<std::set<std::string>>::to(expanded),
                                                    DiskOwnFilesTable::Actions{});
        table->resize(1000, 700);
        table->show();
        rebuild();
        QCoreApplication::processEvents();
    }

    // Reuses the prepared rows and applies whatever sort holds now, so a caller sets sort first.
    void rebuild() {
        table->setGroups(OwnFilesGroupRows::narrow(prepared, sort, {}));
    }
};

void BM_DiskOwnFilesSortRebuild(benchmark::State& state) {
    TableFixture fixture;
    // The fixture starts sorted by lastOpened, so beginning with bytes makes every pass a real
    // change of order. Nine passes use each order three times.
    const DiskFileSortOrder orders[] = {{{DiskFileSortKey::bytes, false}},
                                        {{DiskFileSortKey::name, true}},
                                        {{DiskFileSortKey::lastOpened, true}}};
    int turn = 0;
    for (auto _ : state) {
        fixture.sort = orders[turn++ % 3];
        fixture.rebuild();
        // Unlike update(), repaint() paints before returning, which keeps the painting inside the
        // timed pass.
        fixture.table->tree()->viewport()->repaint();
    }
    state.SetLabel("20000 files, 3000 groups");
}
BENCHMARK(BM_DiskOwnFilesSortRebuild)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_DiskOwnFilesScrollFrame(benchmark::State& state) {
    TableFixture fixture;
    QScrollBar* bar = fixture.table->tree()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        // Wraps before the end: with a maximum of 1000, position 990 is followed by 80. The floor
        // of 1 avoids a modulo by zero when there is nothing to scroll.
        position = (position + 90) % std::max(bar->maximum(), 1);
        bar->setValue(position);
        fixture.table->tree()->viewport()->repaint();
    }
    state.SetLabel("every group open");
}
BENCHMARK(BM_DiskOwnFilesScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

namespace {

// Every row made afresh for a new survey (search keys, group lines), without the table.
void BM_DiskOwnFilesRowsPrepare(benchmark::State& state) {
    // Built outside the loop, so generating the groups is not timed.
    const std::vector<OwnFileGroup> all = groups();
    for (auto _ : state) {
        // The result is a temporary, so freeing the rows counts in each pass as well.
        benchmark::DoNotOptimize(
            OwnFilesGroupRows::prepare(all, {}, std::chrono::system_clock::now(), "/home/user"));
    }
    state.SetLabel("20000 files, 3000 groups");
}
BENCHMARK(BM_DiskOwnFilesRowsPrepare)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
