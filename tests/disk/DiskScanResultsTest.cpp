#include "DiskTestSupport.h"

#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "model/services/TrashState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace diskScanResultsTest {
namespace {

using namespace std::chrono_literals;
using C = DiskCategoryID;
using test::candidate;

DiskScanSnapshot snapshotOf(std::vector<FileCandidate> everything, std::vector<EvidencedFile> safe = {},
                            std::vector<ReviewFile> needsYou = {}) {
    DiskScanSnapshot snapshot;
    snapshot.ledger.capacityBytes = 1000;
    snapshot.everything = shareCandidates(CandidateList(everything));
    snapshot.safe = shareList(std::move(safe));
    snapshot.needsYou = shareList(std::move(needsYou));
    snapshot.lockedCategories = {C::messages};
    snapshot.systemData = SystemDataBreakdown{{{SystemDataItem::logs, 10, 1}}, 2};
    return snapshot;
}

std::vector<std::string> pathsOf(const SharedCandidates& list) {
    std::vector<std::string> paths;
    for (const auto& file : *list) paths.push_back(file.path);
    return paths;
}

template <class T>
std::vector<std::string> pathsOf(const SharedList<T>& list) {
    std::vector<std::string> paths;
    for (const auto& item : *list) {
        if constexpr (std::is_same_v<T, FileCandidate>) {
            paths.push_back(item.path);
        } else {
            paths.push_back(item.candidate.path);
        }
    }
    return paths;
}

TEST(DiskScanResultsTest, AFreshStateStartsEmptyWithTheDefaultSettings) {
    DiskScanState state;
    EXPECT_EQ(state.phase(), DiskScanState::Phase::idle());
    EXPECT_TRUE(state.screenshotsNeverOpenedOnly());
    EXPECT_EQ(state.cacheQuietDays(), 90);
    EXPECT_TRUE(state.everything()->empty());
    EXPECT_TRUE(state.safeFiles()->empty());
    EXPECT_EQ(state.systemData(), SystemDataBreakdown{});
    EXPECT_EQ(state.scans(), ScanBook{});
    EXPECT_TRUE(state.history().records.empty());
    EXPECT_EQ(state.progress(), ScanProgress{});
}

TEST(DiskScanResultsTest, ApplyingAScanSharesItsListsInsteadOfCopyingThem) {
    DiskScanState state;
    QSignalSpy results(&state, &DiskScanState::resultsChanged);
    std::vector<FileCandidate> many;
    for (int index = 0; index < 10'000; ++index) many.push_back(candidate("/v/f" + std::to_string(index), index));
    const auto snapshot = snapshotOf(std::move(many), {{candidate("/v/f1", 1), EvidenceKind::inTrash}});
    const auto* files = snapshot.everything.get();
    state.applySnapshot(snapshot);
    EXPECT_EQ(results.count(), 1);
    // The very same storage: nothing was copied on the way in.
    EXPECT_EQ(state.everything().get(), files);
    EXPECT_EQ(state.safeFiles().get(), snapshot.safe.get());
    EXPECT_EQ(state.needsYouFiles().get(), snapshot.needsYou.get());
    EXPECT_EQ(state.ledger(), snapshot.ledger);
    EXPECT_EQ(state.lockedCategories(), std::set<C>{C::messages});
    EXPECT_EQ(state.systemData().localSnapshotCount, 2);
    // The same snapshot again is no news; a new one is.
    state.applySnapshot(snapshot);
    EXPECT_EQ(results.count(), 1);
    state.applySnapshot(snapshotOf({}));
    EXPECT_EQ(results.count(), 2);
}

TEST(DiskScanResultsTest, KnownCandidatesComeFromEverySourceAndKeepDuplicates) {
    DiskScanState state;
    state.applySnapshot(snapshotOf({candidate("/d/a.pdf", 1), candidate("/d/b.pdf", 2)}));
    state.setOpenedFolderFiles({{"/x/c", candidate("/x/c", 3)}});
    DocumentSurvey survey;
    survey.files = {candidate("/d/a.pdf", 1)};
    state.setDocuments(survey);
    ScreenCaptureSurvey captures;
    captures.captures.push_back(ScreenCapture{candidate("/s/shot.png", 4, C::screenshots)});
    state.setScreenshots(captures);
    std::vector<std::string> paths;
    for (const auto& file : state.candidatesAmong({"/d/a.pdf", "/x/c", "/s/shot.png", "/nowhere"})) {
        paths.push_back(file.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/d/a.pdf", "/x/c", "/d/a.pdf", "/s/shot.png"}));
    const auto found = state.candidatesAmong({"/d/b.pdf"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], candidate("/d/b.pdf", 2));
    EXPECT_TRUE(state.candidatesAmong({}).empty());
    EXPECT_EQ(state.candidatePaths(),
              (std::unordered_set<std::string>{"/d/a.pdf", "/d/b.pdf", "/x/c", "/s/shot.png"}));
}

TEST(DiskScanResultsTest, ForgettingRemovesEveryTraceAndRecomputesTheFamilies) {
    test::ensureApp();
    DiskScanState state;
    const auto a = candidate("/d/a.pdf", 10);
    const auto b = candidate("/d/b.pdf", 10);
    const auto c = candidate("/d/c.pdf", 10);
    state.applySnapshot(snapshotOf({a, b, c}, {{a, EvidenceKind::inTrash}}, {{b, NeedsYouReason::onlyCopyOnThisMac}}));
    state.setOpenedFolderFiles({{"/d/a.pdf", a}, {"/x/y", candidate("/x/y", 1)}});
    DocumentSurvey survey;
    survey.files = {a, b, c};
    survey.digests = {{a.path, "10-x"}, {b.path, "10-x"}, {c.path, "10-x"}};
    survey.kinds = {{a.path, FileKind{"application/pdf", "PDF"}}};
    survey.duplicates = DocumentDuplicateSet::find(survey.files, survey.digests);
    survey.unreadableLocations = 2;
    state.setDocuments(survey);
    ScreenCaptureSurvey captures;
    captures.roots = {"/d"};
    captures.captures.push_back(ScreenCapture{a});
    state.setScreenshots(captures);
    state.setSelection(DiskSelection{{a.path}, {}});
    state.setKeptPaths({a.path});

    QSignalSpy results(&state, &DiskScanState::resultsChanged);
    QSignalSpy documents(&state, &DiskScanState::documentsChanged);
    QSignalSpy shots(&state, &DiskScanState::screenshotsChanged);
    QSignalSpy selection(&state, &DiskScanState::selectionChanged);

    state.forget({});
    EXPECT_EQ(results.count() + documents.count() + shots.count(), 0);

    state.forget({a.path});
    EXPECT_TRUE(state.safeFiles()->empty());
    EXPECT_EQ(pathsOf(state.needsYouFiles()), std::vector<std::string>{b.path});
    EXPECT_EQ(pathsOf(state.everything()), (std::vector<std::string>{b.path, c.path}));
    EXPECT_EQ(state.openedFolderFiles().size(), 1u);
    ASSERT_TRUE(state.documents());
    EXPECT_EQ(state.documents()->files.size(), 2u);
    EXPECT_FALSE(state.documents()->digests.contains(a.path));
    EXPECT_TRUE(state.documents()->kinds.empty());
    ASSERT_EQ(state.documents()->duplicates.size(), 1u);
    EXPECT_EQ(state.documents()->duplicates[0].files.size(), 2u);
    EXPECT_EQ(state.documents()->unreadableLocations, 2);
    EXPECT_TRUE(state.screenshots()->captures.empty());
    EXPECT_EQ(state.screenshots()->roots, std::vector<std::string>{"/d"});
    // The selection and what the user kept are not the results.
    EXPECT_EQ(state.selection().paths, std::set<std::string>{a.path});
    EXPECT_EQ(state.keptPaths(), std::set<std::string>{a.path});
    EXPECT_EQ(results.count(), 1);
    EXPECT_EQ(documents.count(), 1);
    EXPECT_EQ(shots.count(), 1);
    EXPECT_EQ(selection.count(), 0);

    // A path nowhere still tells every list, and copies none of them.
    const auto* everything = state.everything().get();
    state.forget({"/nowhere"});
    EXPECT_EQ(state.everything().get(), everything);
    EXPECT_EQ(results.count(), 2);
}

TEST(DiskScanResultsTest, EqualWritesAreQuietExceptTheSurveysAndTheReviewPlan) {
    DiskScanState state;
    QSignalSpy phase(&state, &DiskScanState::phaseChanged);
    QSignalSpy review(&state, &DiskScanState::reviewChanged);
    QSignalSpy shots(&state, &DiskScanState::screenshotsChanged);
    QSignalSpy settings(&state, &DiskScanState::settingsChanged);
    state.setPhase(DiskScanState::Phase::failed("No disk"));
    state.setPhase(DiskScanState::Phase::failed("No disk"));
    state.setPhase(DiskScanState::Phase::failed("Another"));
    EXPECT_EQ(phase.count(), 2);
    state.setReviewCategory(C::downloads);
    state.setReviewCategory(C::downloads);
    EXPECT_EQ(review.count(), 1);
    state.setReviewPlan(DiskReviewPlan{});
    state.setReviewPlan(DiskReviewPlan{});
    EXPECT_EQ(review.count(), 3);
    state.setScreenshots(std::nullopt);
    state.setScreenshots(std::nullopt);
    EXPECT_EQ(shots.count(), 2);
    state.setCacheQuietDays(90);
    EXPECT_EQ(settings.count(), 0);
    state.setCacheQuietDays(30);
    EXPECT_EQ(settings.count(), 1);
}

TEST(DiskScanResultsTest, OnlyScannableVolumesAreOffered) {
    DiskScanState state;
    state.setVolumes({DiskVolume{"a", "A", "/", 0, 0, VolumeRole::startup},
                      DiskVolume{"b", "B", "/media/b", 0, 0, VolumeRole::removable, VolumeStance::readOnly("Locked")},
                      DiskVolume{"c", "C", "/media/c", 0, 0, VolumeRole::external}});
    std::vector<std::string> ids;
    for (const auto& volume : state.scannableVolumes()) ids.push_back(volume.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c"}));
}

TEST(DiskStateTest, TheDerivedTotalsCountOnlyWhatMayGo) {
    DiskState state;
    DiskCategory caches;
    caches.sizeGB = 2.5;
    DiskCategory protectedOne;
    protectedOne.sizeGB = 40;
    protectedOne.isProtected = true;
    DiskCategory measuring;
    measuring.scanning = true;
    measuring.sizeGB = 0.5;
    state.setCategories({caches, protectedOne, measuring});
    EXPECT_DOUBLE_EQ(state.cleanableGB(), 3.0);
    protectedOne.isProtected = true;
    caches.isProtected = true;
    measuring.isProtected = true;
    state.setCategories({caches, protectedOne, measuring});
    EXPECT_DOUBLE_EQ(state.cleanableGB(), 0.0);

    const Date now = Date(std::chrono::seconds(1'800'000'000));
    std::vector<NodeModulesEntry> graveyard{
        {"a", "a", "/p/a/node_modules", 1.0, now - 90 * 24h + 1h, true},  // 89 days and 23 hours
        {"b", "b", "/p/b/node_modules", 2.0, now - 90 * 24h, true},
        {"c", "c", "/p/c/node_modules", 4.0, now - 400 * 24h, false},   // not pushed
    };
    state.setGraveyard(graveyard);
    EXPECT_DOUBLE_EQ(state.staleGraveyardGB(now), 2.0);
}

LeftoverItem leftoverOf(std::string id, std::int64_t bytes, LeftoverVerdict verdict) {
    LeftoverItem item;
    item.id = id;
    item.paths = {std::move(id)};
    item.sizeBytes = bytes;
    item.verdict = std::move(verdict);
    return item;
}

LeftoverVerdict attributedBy(LeftoverProof proof) {
    return LeftoverVerdict{LeftoverVerdict::Attributed{LeftoverOwner{"Gone"}, std::move(proof)}};
}

TEST(DiskStateTest, OnlyLeftoversAReceiptOrTheLedgerTiesToARemovedAppCount) {
    DiskState state;
    EXPECT_DOUBLE_EQ(state.attributedLeftoverGB(), 0.0);  // no survey yet
    constexpr std::int64_t GiB = 1'000'000'000;  // a gigabyte as every page counts it
    LeftoverScan scan;
    scan.items = {
        leftoverOf("/h/.config/receipt", GiB, attributedBy({LeftoverProof::Receipt{"gone-app"}})),
        leftoverOf("/h/.config/ledger", GiB / 2, attributedBy({LeftoverProof::Ledger{}})),
        // Suspected only: a name or a corpus entry is no proof the owner went.
        leftoverOf("/h/.config/named", 4 * GiB, attributedBy({LeftoverProof::DepartedAppName{"Gone"}})),
        leftoverOf("/h/.config/umbrella", 8 * GiB, attributedBy({LeftoverProof::Corpus{"vendor", true}})),
        leftoverOf("/h/.config/unknown", 16 * GiB, LeftoverVerdict{LeftoverVerdict::Unknown{}}),
    };
    state.setLeftoverScan(scan);
    EXPECT_DOUBLE_EQ(state.attributedLeftoverGB(), 1.5);
    scan.items.resize(3);
    scan.items.erase(scan.items.begin(), scan.items.begin() + 2);
    state.setLeftoverScan(scan);
    EXPECT_DOUBLE_EQ(state.attributedLeftoverGB(), 0.0);
}

TEST(DiskStateTest, FlagsNotifyOnlyOnAChangeAndListsAlways) {
    DiskState state;
    QSignalSpy categories(&state, &DiskState::categoriesChanged);
    QSignalSpy trash(&state.trash(), &TrashState::trashChanged);
    QSignalSpy leftovers(&state, &DiskState::leftoversChanged);
    state.setScanning(false);
    EXPECT_EQ(categories.count(), 0);
    state.setScanning(true);
    EXPECT_EQ(categories.count(), 1);
    state.setCategories({});
    state.setCategories({});
    EXPECT_EQ(categories.count(), 3);
    state.trash().setBinNeedsGrant(PermissionID::fullDiskAccess);
    state.trash().setBinNeedsGrant(PermissionID::fullDiskAccess);
    state.trash().setEmptyTrashPromptGB(std::nullopt);
    EXPECT_EQ(trash.count(), 1);
    state.setDepartedNames({"Orbit"});
    state.setDepartedNames({"Orbit"});
    EXPECT_EQ(leftovers.count(), 1);
}

}  // namespace
}  // namespace diskScanResultsTest
}  // namespace vantry
