#include "disk/DiskServiceFixture.h"

#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "disk/DiskDeletePlan.h"
#include "files/FilesTestSupport.h"
#include "platform/PreferenceDomain.h"
#include "removal/services/RemovalBulletin.h"
#include "support/GenActSequences.h"
#include "support/GenProperty.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <sstream>

namespace vantry {
namespace actsAcrossPagesPropertyTest {
namespace {

namespace fs = std::filesystem;

// What a name and everything below it hold (each object once), folders
// included, as a removal frees it; `filesOnly` leaves the folders' own
// blocks out, as a look that sizes a folder by its files does.
std::int64_t held(const std::string& path, bool filesOnly) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    std::int64_t total = (filesOnly && S_ISDIR(info.st_mode)) ? 0 : info.st_blocks * 512;
    if (!S_ISDIR(info.st_mode)) return total;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path, ignored)) total += held(entry.path().string(), filesOnly);
    return total;
}

bool present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A fresh look at the fixture's caches: one finding per cache folder, sized
// by its files as they lie now.
class CacheLook final : public CleanDetecting {
public:
    explicit CacheLook(std::vector<std::string> folders) : folders_(std::move(folders)) {}
    CleanTarget target() const override { return CleanTarget::appCaches; }
    CleanDetection detect(const CleanScanContext&, std::stop_token) const override {
        std::vector<CleanFinding> found;
        for (const auto& folder : folders_) {
            if (!present(folder)) continue;
            CleanFinding finding;
            finding.target = CleanTarget::appCaches;
            finding.path = folder;
            finding.displayName = folder.substr(folder.rfind('/') + 1);
            finding.bytes = held(folder, true);
            finding.evidence = CleanEvidence::of(CleanEvidence::Case::regenerableBySystem);
            finding.identity = FileIdentity::read(folder);
            found.push_back(std::move(finding));
        }
        return found;
    }

private:
    std::vector<std::string> folders_;
};

// One act: a delete from Disk's review (of a cache folder, a file inside
// one, or a document), or a Clean removal of one finding; `pick` chooses
// among what is still there.
struct Act {
    enum class Kind { diskDelete, cleanRemoval } kind = Kind::diskDelete;
    int pick = 0;
    friend bool operator==(const Act&, const Act&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Act& act) {
        return out << (act.kind == Kind::diskDelete ? "Disk delete #" : "Clean removal #") << act.pick;
    }
};

struct Case {
    std::vector<int> cacheFiles;  // files in each cache folder
    int documents = 0;
    std::vector<Act> acts;
    friend std::ostream& operator<<(std::ostream& out, const Case& made) {
        out << "caches {";
        for (int files : made.cacheFiles) out << ' ' << files;
        out << " }, " << made.documents << " documents; acts:";
        for (const auto& act : made.acts) out << ' ' << act << ';';
        return out;
    }
};

rc::Gen<Case> genCase() {
    return rc::gen::exec([] {
        Case made;
        made.cacheFiles = *rc::gen::container<std::vector<int>>(*rc::gen::inRange(1, 5), rc::gen::inRange(1, 9));
        made.documents = *rc::gen::inRange(0, 8);
        std::vector<Act> alphabet;
        for (int pick = 0; pick < 8; ++pick) {
            alphabet.push_back({Act::Kind::diskDelete, pick});
            alphabet.push_back({Act::Kind::cleanRemoval, pick});
        }
        // At most 6 acts on a home of at most 4 × 8 + 7 files.
        made.acts = *test::genActs(alphabet, 6);
        return made;
    });
}

// The Clean and Disk pages over one fixture home, one shared history and
// one bulletin, as the app builds them.
class Pages : public test::DiskServiceFixture {
public:
    void TestBody() override {}
    using DiskServiceFixture::scan;

    explicit Pages(const Case& made) {
        domain = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.tests.acts");
        domain->removeAll();
        ledgers = std::make_shared<CleanLedgerStore>(domain, [] { return std::int64_t{4'000'000'000}; });
        for (std::size_t cache = 0; cache < made.cacheFiles.size(); ++cache) {
            const std::string folder = home + "/.cache/app" + std::to_string(cache);
            caches.push_back(folder);
            for (int file = 0; file < made.cacheFiles[cache]; ++file) {
                files.push_back(test::writeBytes(folder + "/part" + std::to_string(file),
                                                 4'096 * static_cast<std::size_t>(1 + (file + cache) % 5),
                                                 static_cast<std::uint32_t>(cache * 31 + file)));
            }
        }
        for (int document = 0; document < made.documents; ++document) {
            files.push_back(test::writeBytes(home + "/Documents/note" + std::to_string(document) + ".txt",
                                             8'192 * static_cast<std::size_t>(1 + document % 3),
                                             static_cast<std::uint32_t>(900 + document)));
        }
        parts().removals = &bulletin;
        parts().loadHistory = [this] { return ledgers->history(); };
        parts().appendHistory = [this](const CleanRecord& record) { return ledgers->appendHistory(record); };
        make();
        std::vector<FileCandidate> listed;
        for (const auto& file : files) listed.push_back(candidateOf(file));
        scan().setEverything(shareCandidates(CandidateList(listed)));

        CleanServiceParts cleanParts;
        cleanParts.removals = &bulletin;
        cleanParts.ledgers = ledgers;
        cleanParts.notifications = notifications;
        cleanParts.installedBundleIDs = [] { return std::optional<std::set<std::string>>(); };
        cleanParts.runningBundleIDs = [] { return std::optional<std::set<std::string>>(); };
        cleanParts.helperApproved = [] { return false; };
        cleanParts.readsOtherAppData = [] { return true; };
        cleanParts.detectors = [this] { return CleanDetectorFleet{std::make_shared<CacheLook>(caches)}; };
        auto funnel = DisposalFunnel::Context::forPlaces(places);
        cleanParts.dispose = [funnel](const DisposalFunnel::Request& request) {
            return DisposalFunnel::dispose(request, funnel);
        };
        cleanParts.freeSpace = [] { return std::optional<std::int64_t>(1'000'000'000); };
        cleanParts.homeDirectory = home;
        cleanParts.scanDurations = [] { return ScanDurationEstimate{}; };
        cleanParts.recordScanDurations = [](const std::map<CleanTarget, double>&) {};
        clean = std::make_unique<CleanService>(std::move(cleanParts));
        clean->reloadHistory();
        clean->startScan();
        looked = waitFor([&] { return !clean->isScanning(); }) && clean->snapshot().has_value();
    }

    ~Pages() override {
        clean.reset();
        drain();
    }

    FileCandidate candidateOf(const std::string& path) {
        FileCandidate file = test::candidate(path, held(path, true), DiskCategoryID::documents);
        if (auto identity = FileIdentity::read(path)) file.setIdentity(*identity);
        return file;
    }

    // What is still there that Disk's review can take: the cache folders,
    // then every file.
    std::vector<std::string> deletable() const {
        std::vector<std::string> paths;
        for (const auto& path : caches) {
            if (present(path)) paths.push_back(path);
        }
        for (const auto& path : files) {
            if (present(path)) paths.push_back(path);
        }
        return paths;
    }

    bool diskDelete(const std::string& path) {
        DiskReviewPlan review;
        review.chosenByYou = {candidateOf(path)};
        DiskSelection selection;
        selection.paths.insert(path);
        scan().setSelection(selection);
        scan().setReviewPlan(review);
        const DiskDeletePlan plan = DiskDeletePlan::make(review, {}, {}, home);
        make().deleteReviewed(plan.goingPaths());
        return waitFor([&] {
            const auto& last = scan().lastRemoval();
            return last && last->removedPaths == std::vector<std::string>{path};
        });
    }

    bool cleanRemoval(const CleanFinding& finding) {
        auto task = clean->clean({finding});
        return waitFor([&] { return !clean->isCleaning(); });
    }

    RemovalBulletin bulletin;
    std::shared_ptr<PreferenceDomain> domain;
    std::shared_ptr<CleanLedgerStore> ledgers;
    std::unique_ptr<CleanService> clean;
    std::vector<std::string> caches;
    std::vector<std::string> files;
    bool looked = false;
};

std::int64_t historyBytes(const std::vector<CleanRecord>& records) {
    return std::accumulate(records.begin(), records.end(), std::int64_t{0},
                           [](std::int64_t sum, const CleanRecord& record) { return sum + record.bytesRemoved; });
}

// After every act each page agrees with a fresh look at the disk: Clean's
// total is what its findings hold now, Disk lists exactly the files still
// there, and the deletion history on both pages is what the acts freed.
TEST(ActsAcrossPagesPropertyTest, EveryRemovalReachesEveryPage) {
    const auto run = test::runProperty(
        "every removal reaches every page",
        [] {
            const Case made = *genCase();
            RC_TAG(made.acts.size());
            Pages pages(made);
            RC_ASSERT(pages.looked);
            std::int64_t freed = 0;
            for (const auto& act : made.acts) {
                std::string doing;
                std::string gone;
                if (act.kind == Act::Kind::diskDelete) {
                    const auto paths = pages.deletable();
                    if (paths.empty()) continue;
                    const std::string path = paths[static_cast<std::size_t>(act.pick) % paths.size()];
                    freed += held(path, false);
                    doing = "Disk deleted " + path;
                    gone = path;
                    RC_ASSERT(pages.diskDelete(path));
                } else {
                    const auto& findings = pages.clean->snapshot()->findings;
                    if (findings.empty()) continue;
                    const CleanFinding finding = findings[static_cast<std::size_t>(act.pick) % findings.size()];
                    freed += held(finding.path, false);
                    doing = "Clean removed " + finding.path;
                    gone = finding.path;
                    RC_ASSERT(pages.cleanRemoval(finding));
                }
                RC_ASSERT(!present(gone));

                std::int64_t cleanable = 0;
                for (const auto& folder : pages.caches) cleanable += present(folder) ? held(folder, true) : 0;
                const auto& snapshot = pages.clean->snapshot();
                RC_ASSERT(snapshot.has_value());
                if (snapshot->totalBytes() != cleanable) {
                    RC_FAIL("after \"" + doing + "\" Clean's total is " + std::to_string(snapshot->totalBytes()) +
                            ", its findings hold " + std::to_string(cleanable));
                }
                std::vector<std::string> listed;
                const auto& everything = *pages.scan().everything();
                for (std::size_t index = 0; index < everything.size(); ++index) listed.push_back(everything.path(index));
                std::vector<std::string> there;
                for (const auto& file : pages.files) {
                    if (present(file)) there.push_back(file);
                }
                std::sort(listed.begin(), listed.end());
                std::sort(there.begin(), there.end());
                if (listed != there) {
                    RC_FAIL("after \"" + doing + "\" Disk lists " + std::to_string(listed.size()) + " files, " +
                            std::to_string(there.size()) + " are there");
                }
                const std::int64_t onClean = historyBytes(pages.clean->history().records);
                const std::int64_t onDisk = historyBytes(pages.scan().history().records);
                if (onClean != freed || onDisk != freed) {
                    RC_FAIL("after \"" + doing + "\" the history says " + std::to_string(onClean) + " on Clean and " +
                            std::to_string(onDisk) + " on Disk; the acts freed " + std::to_string(freed));
                }
            }
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
    EXPECT_EQ(run.casesPassed, run.cases);
}

}  // namespace
}  // namespace actsAcrossPagesPropertyTest
}  // namespace vantry
