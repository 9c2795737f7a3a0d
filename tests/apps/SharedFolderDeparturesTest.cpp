// Copies of one app (AppImages all named Foo) that share ~/.config/Foo, and
// one other app, gone in generated orders: to the Trash or elsewhere (then
// weighed after its window), two at once, or while Vantry was closed, with
// the reader's answers and restarts between. The folder is offered only
// once no copy is installed, at most once until another app goes, never
// after an answer about it, counted once, and offered when the last copy is
// seen going; an app found gone at a start is written down as found gone,
// and no offer names it.
#include "apps/DepartureWatchFixture.h"
#include "apps/UninstallReview.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantry {
namespace sharedFolderDeparturesTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = LeftoversAnswerKind;

constexpr std::int64_t kFolderBytes = 37'000;

struct Step {
    enum class What { toTrash, elsewhere, twoAtOnce, windowEnds, restart, close, open, answer, keepOne };
    What what = What::open;
    int app = 0;  // which of the apps still installed (the copies first, the other app last)
    Kind kind = Kind::wavedAway;

    friend std::ostream& operator<<(std::ostream& out, const Step& step) {
        switch (step.what) {
        case What::toTrash: return out << "to the Trash " << step.app;
        case What::elsewhere: return out << "elsewhere " << step.app;
        case What::twoAtOnce: return out << "two at once " << step.app;
        case What::windowEnds: return out << "window ends";
        case What::restart: return out << "restart";
        case What::close: return out << "close";
        case What::open: return out << "open";
        case What::answer: return out << "answer " << rawName(step.kind);
        case What::keepOne: return out << "keep one";
        }
        return out;
    }
};

struct Case {
    int copies = 2;
    std::vector<Step> steps;

    friend std::ostream& operator<<(std::ostream& out, const Case& c) {
        out << c.copies << " copies:";
        for (const auto& step : c.steps) out << " | " << step;
        return out;
    }
};

rc::Gen<Case> genCase() {
    return rc::gen::exec([] {
        using W = Step::What;
        Case c;
        c.copies = *rc::gen::weightedElement<int>({{4, 2}, {2, 3}, {1, 4}});
        const int length = *rc::gen::inRange(1, 17);
        for (int index = 0; index < length; ++index) {
            Step step;
            step.what = *rc::gen::weightedElement<W>({{5, W::toTrash},
                                                      {2, W::elsewhere},
                                                      {2, W::twoAtOnce},
                                                      {2, W::windowEnds},
                                                      {2, W::restart},
                                                      {1, W::close},
                                                      {1, W::open},
                                                      {4, W::answer},
                                                      {1, W::keepOne}});
            step.app = *rc::gen::inRange(0, c.copies + 1);
            step.kind = *rc::gen::element(Kind::wavedAway, Kind::kept);
            c.steps.push_back(step);
        }
        return c;
    });
}

// One generated run over a sandbox, and what the reader has been told.
class CopiesRun {
public:
    explicit CopiesRun(int copies) : copies_(copies) {
        folder_ = Places::current().home() + "/.config/Foo";
        fs::create_directories(folder_);
        std::ofstream(folder_ + "/settings.ini") << std::string(kFolderBytes, 'f');
        box_.made.push_back(folder_);
        for (int index = 0; index < copies; ++index) {
            const std::string path = box_.temp / ("home/Applications/Foo-" + std::to_string(index + 1) + ".AppImage");
            apps_.push_back(box_.app(path, "foo-" + std::to_string(index + 1) + box_.tag, "Foo"));
        }
        const std::string barID = "org.example.bar" + box_.tag;
        box_.leaveBehind(barID);
        apps_.push_back(box_.app(box_.temp / "home/Applications/Bar.AppImage", barID, "Bar"));
        for (int index = 0; index <= copies; ++index) installed_.insert(index);
    }

    void begin() {
        open();
        check(0);
    }

    void apply(const Step& step) {
        const std::size_t before = box_.announcer.offers.size();
        const bool copiesLeftBefore = copyInstalled() || copyWaiting();
        switch (step.what) {
        case Step::What::toTrash: leave({pick(step.app)}, true); break;
        case Step::What::elsewhere: leave({pick(step.app)}, false); break;
        case Step::What::twoAtOnce: leave({pick(step.app), pick(step.app + 1)}, true); break;
        case Step::What::windowEnds: windowEnds(); break;
        case Step::What::restart:
            close();
            open();
            break;
        case Step::What::close: close(); break;
        case Step::What::open: open(); break;
        case Step::What::answer: answer(step.kind, false); break;
        case Step::What::keepOne: answer(Kind::kept, true); break;
        }
        check(before);
        // The last copy seen going, nothing answered about the folder: it is offered now.
        if (open_ && copiesLeftBefore && !copyInstalled() && !copyWaiting() && lastSeenGoing_ && !folderAnswered_)
            RC_ASSERT(folderOffered_);
    }

private:
    bool isCopy(int index) const { return index < copies_; }
    bool copyInstalled() const { return std::ranges::any_of(installed_, [&](int i) { return isCopy(i); }); }
    bool copyWaiting() const { return std::ranges::any_of(waiting_, [&](int i) { return isCopy(i); }); }
    // The `which`-th app still installed, if any.
    std::optional<int> pick(int which) const {
        if (installed_.empty()) return std::nullopt;
        return *std::next(installed_.begin(), which % static_cast<int>(installed_.size()));
    }
    // What the scan lists; at a start, the state holds it too.
    void list() {
        std::vector<InstalledApp> listed;
        for (int index : installed_) listed.push_back(apps_[index]);
        box_.setInstalled(listed);
        if (!open_) box_.harness.apps.setInstalled(std::move(listed));
    }

    // Gone from its path: to the Trash (gone at once) or elsewhere (weighed
    // when its window ends), or unseen while Vantry is closed.
    void leave(const std::vector<std::optional<int>>& picked, bool toTrash) {
        std::set<std::string> paths;
        for (const auto& index : picked) {
            if (!index || !installed_.erase(*index)) continue;
            const std::string& path = apps_[*index].bundlePath;
            // Another app gone: what was said may be said again with it.
            offeredSinceChange_ = false;
            if (!open_) {
                goneWhileClosed_.insert(path);
                if (isCopy(*index)) lastSeenGoing_ = false;
            } else if (toTrash) {
                paths.insert(box_.trash + "/" + fs::path(path).filename().string());
                if (isCopy(*index)) lastSeenGoing_ = true;
            } else {
                paths.insert(path);
                waiting_.insert(*index);
                if (isCopy(*index)) lastSeenGoing_ = false;
            }
        }
        list();
        if (paths.empty()) return;
        box_.watcher->deliver(paths);
        RC_ASSERT(box_.settled());
    }

    void windowEnds() {
        if (!open_ || waiting_.empty()) return;
        box_.advance(21s);
        box_.service().recheckPendingDepartures();
        RC_ASSERT(box_.settled());
        if (copyWaiting()) lastSeenGoing_ = true;
        waiting_.clear();
        offeredSinceChange_ = false;
    }

    void close() {
        if (!open_) return;
        box_.quit();
        // What still waited out its window is found gone at the next start.
        for (int index : waiting_) goneWhileClosed_.insert(apps_[index].bundlePath);
        if (copyWaiting()) lastSeenGoing_ = false;
        waiting_.clear();
        open_ = false;
        shown_.reset();
        answeredSubjects_.clear();
    }

    void open() {
        if (open_) return;
        list();
        box_.service().startWatching();
        RC_ASSERT(box_.settled());
        open_ = true;
        for (const auto& key : goneWhileClosed_) {
            const LeftoversAnswer* answer = box_.service().leftoversAnswers().find(key);
            RC_ASSERT(answer != nullptr);
            RC_ASSERT(answer->kind == Kind::foundGone);
        }
        goneWhileClosed_.clear();
    }

    // The reader answers the offer up in this run: all its subjects not
    // answered yet, or only one (as the Leftovers page keeps one app's).
    void answer(Kind kind, bool one) {
        if (!shown_) return;
        const LeftoversOffer& offer = box_.announcer.offers.at(*shown_);
        std::vector<std::string> ids;
        for (const auto& subject : offer.subjects) {
            if (answeredSubjects_.contains(subject.id)) continue;
            ids.push_back(subject.id);
            if (subjectFolderBytes(subject) > 0) folderAnswered_ = true;
            if (one) break;
        }
        if (ids.empty()) return;
        answeredSubjects_.insert(ids.begin(), ids.end());
        box_.service().answerLeftovers(ids, kind);
    }

    std::int64_t subjectFolderBytes(const LeftoversSubject& subject) const {
        std::int64_t bytes = 0;
        for (const auto& item : subject.items) {
            const bool inside = item.path == folder_ || item.path.starts_with(folder_ + "/");
            if (inside && isFirmEvidence(item.evidence)) bytes += item.sizeBytes;
        }
        return bytes;
    }
    std::int64_t folderBytes(const LeftoversOffer& offer) const {
        std::int64_t bytes = 0;
        for (const auto& subject : offer.subjects) bytes += subjectFolderBytes(subject);
        return bytes;
    }

    void check(std::size_t from) {
        const LeftoversAnswerLedger& answers = box_.service().leftoversAnswers();
        for (std::size_t index = from; index < box_.announcer.offers.size(); ++index) {
            const LeftoversOffer& offer = box_.announcer.offers[index];
            for (const auto& subject : offer.subjects) {
                const LeftoversAnswer* answer = answers.find(subject.id);
                RC_ASSERT(!(answer && answer->kind == Kind::foundGone));
            }
            const std::int64_t bytes = folderBytes(offer);
            if (bytes == 0) continue;
            RC_ASSERT(!copyInstalled());
            RC_ASSERT(!folderAnswered_);
            RC_ASSERT(!offeredSinceChange_);
            RC_ASSERT(bytes >= kFolderBytes);
            RC_ASSERT(bytes < 2 * kFolderBytes);
            offeredSinceChange_ = true;
            folderOffered_ = true;
        }
        // An offer is answered in the run it was made in, the last one made.
        if (box_.announcer.offers.size() > from && open_) {
            shown_ = box_.announcer.offers.size() - 1;
            answeredSubjects_.clear();
        }
        for (const auto& [key, answer] : answers.all()) RC_ASSERT(answer.kind != Kind::answered);
    }

    int copies_;
    test::DepartureWatchSandbox box_;
    std::string folder_;
    std::vector<InstalledApp> apps_;
    std::set<int> installed_;
    std::set<int> waiting_;  // gone elsewhere while Vantry looked, inside their window
    bool open_ = false;
    bool lastSeenGoing_ = false;  // the copy that went last went while Vantry looked
    bool folderOffered_ = false;
    bool folderAnswered_ = false;
    bool offeredSinceChange_ = false;
    std::set<std::string> goneWhileClosed_;
    std::optional<std::size_t> shown_;
    std::set<std::string> answeredSubjects_;
};

TEST(SharedFolderDepartures, TheFolderIsOfferedOnceWhenNoCopyIsLeftAndAnAnswerSettlesIt) {
    const auto run = test::runProperty(
        "SharedFolderDepartures",
        [] {
            const Case c = *genCase();
            RC_TAG(c.copies);
            CopiesRun sandbox(c.copies);
            sandbox.begin();
            for (const auto& step : c.steps) sandbox.apply(step);
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace sharedFolderDeparturesTest
}  // namespace vantry
