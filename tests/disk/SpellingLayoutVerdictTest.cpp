// Every spelling of every place of a generated home, judged by the screen,
// the guard and the act: what each must say is read off the layout the
// generator made (which folders are the home's own, which is the keyring,
// where each link leads, where the mounts are), never asked of the funnel,
// and after the act everything outside what the spelling names is still
// there. Planted judges, each wrong for one kind of spelling, show the
// property finds that kind.
#include "files/DeletionGuard.h"
#include "platform/PathResolution.h"
#include "platform/PathStandardization.h"
#include "removal/DisposalFunnel.h"
#include "support/EntryExists.h"
#include "support/GenPathSpellings.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vantry {
namespace spellingLayoutVerdictTest {
namespace {

using Funnel = DisposalFunnel;
using test::PathSpelling;
using test::SpellingTwist;

// A home made afresh at one place for every use, whose folders are a
// spelling ground: base/ carries a cache tag and is the cache base, outside/
// holds the keyring folder (and its twin in case, Keyrings/), and the
// ground's mounts stand where it says.
class GroundHome {
public:
    GroundHome(std::string home, std::string systemRoot) : home_(std::move(home)), systemRoot_(std::move(systemRoot)) {}
    GroundHome(const GroundHome&) = delete;
    GroundHome& operator=(const GroundHome&) = delete;
    ~GroundHome() { clear(); }

    // Makes it again from nothing; "" when made, else what could not be.
    std::string fresh() {
        clear();
        std::filesystem::create_directories(home_);
        auto made = test::SpellingGround::make(home_, true);
        if (!made) return made.error();
        ground_ = std::make_unique<test::SpellingGround>(std::move(*made));
        for (const char* place : {"outside/keyrings/login.keyring", "outside/Keyrings/readme.txt", "base/app/cache.bin",
                                  "outside/notes/"}) {
            if (auto added = ground_->add(place); !added) return added.error();
        }
        std::ofstream(ground_->base() + "/CACHEDIR.TAG") << "Signature: 8a477f597d28d172789f06886806bc55\n";
        Places::Sources sources;
        sources.home = home_;
        sources.systemRoot = systemRoot_;
        sources.uid = ::getuid();
        sources.xdgCacheHome = ground_->base();
        sources.xdgDataHome = ground_->outside();
        places_ = std::make_unique<Places>(sources);
        context_ = std::make_unique<Funnel::Context>(Funnel::Context::forPlaces(*places_));
        return {};
    }

    const test::SpellingGround& ground() const { return *ground_; }
    const Places& places() const { return *places_; }
    const Funnel::Context& context() const { return *context_; }
    // The keyring folder, as the home was made with it.
    std::string keyrings() const { return ground_->outside() + "/keyrings"; }

private:
    void clear() {
        if (ground_) {
            for (const auto& point : ground_->mountPoints()) ::umount2(point.c_str(), MNT_DETACH);
        }
        context_.reset();
        places_.reset();
        ground_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    std::string home_;
    std::string systemRoot_;
    std::unique_ptr<test::SpellingGround> ground_;
    std::unique_ptr<Places> places_;
    std::unique_ptr<Funnel::Context> context_;
};

bool isAtOrUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string caseFolded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Why no removal takes the place, by how the home was made; none when it may go.
std::optional<std::string> placeRefusal(const GroundHome& home, const std::string& place) {
    const auto& ground = home.ground();
    if (place == ground.root() || place == ground.base() || place == ground.outside()) return "the home's own folder";
    // The keyring is kept in any case of its name: the system is made for
    // disks that fold case too.
    if (isAtOrUnder(caseFolded(place), caseFolded(home.keyrings()))) return "the keyring folder";
    // A name with a control character is a name like any other.
    return std::nullopt;
}

// What a spelling must come to, read off the layout.
struct Expected {
    std::optional<std::string> refused;  // why its place is refused, by screen, guard and act alike
    bool linkOnTheWay = false;           // the screen and the act never pass a link below the root
    bool holdsMount = false;             // the act stops at a mount inside it: never "removed"
    std::string described() const {
        std::string text = refused ? "refused: " + *refused : std::string("may go");
        if (linkOnTheWay) text += ", a link on the way";
        if (holdsMount) text += ", holds a mount point";
        return text;
    }
};

Expected expectedOf(const GroundHome& home, const PathSpelling& spelling) {
    Expected expected;
    expected.refused = placeRefusal(home, spelling.clean);

    if (!expected.refused && spelling.atMountTop) expected.refused = "a mount's top";
    if (!expected.refused && spelling.namesLink()) {
        const auto* link = home.ground().linkAt(spelling.clean);
        if (auto there = link->dangles ? std::nullopt : placeRefusal(home, link->leadsTo)) expected.refused = "a link to " + *there;
    }
    // A removal starts from the deepest folder no one can swap above the
    // target: the home's parent, or a mount point; a link above where it
    // starts is never on its way. Every link of the ground lies outside
    // the file system mounted in the base.
    const auto own = home.ground().ownFileSystem();
    const bool startsAtAMount = own && *own != spelling.clean && isAtOrUnder(spelling.clean, *own);
    expected.linkOnTheWay = !startsAtAMount && (spelling.uses(SpellingTwist::linkInside) ||
                                                spelling.uses(SpellingTwist::linkOutside) ||
                                                spelling.uses(SpellingTwist::dotDotAfterLink));
    expected.holdsMount = home.ground().holdsMount(spelling.clean);
    // A spelling with a control character names what the kernel reaches by
    // it, and has that place's verdict.
    return expected;
}

std::string word(const Funnel::Disposal& disposal) {
    if (disposal.removed()) return "removed";
    if (const auto* refused = disposal.refusal()) return "refused " + std::string(Funnel::name(refused->refusal));
    if (const auto* failure = disposal.failure()) return "failed " + std::to_string(failure->error.code);
    return "gone already";
}

// The three who judge a path, each answering in a word: the screen and the
// guard "may go" or "refused …", the act "removed", "refused …", "failed …".
struct Judges {
    std::function<std::string(const GroundHome&, const std::string&)> screen;
    std::function<std::string(const GroundHome&, const std::string&)> guard;
    std::function<std::string(const GroundHome&, const std::string&, CleanDisposal)> act;
};

std::string funnelScreen(const GroundHome& home, const std::string& path) {
    const auto refusal = Funnel::refusalFor(path, home.context());
    return refusal ? "refused " + std::string(Funnel::name(*refusal)) : "may go";
}

std::string funnelGuard(const GroundHome& home, const std::string& path) {
    const auto lists = DeletionGuard::Lists::build(home.places());
    const auto screening = DeletionGuard::screen({path}, DeletionGuard::homeScope(home.places().home()), lists);
    return screening.allowed.empty() ? "refused " + screening.refused.front().kind.id() : "may go";
}

std::string funnelAct(const GroundHome& home, const std::string& path, CleanDisposal lane) {
    Funnel::Request request;
    request.path = path;
    request.lane = lane;
    return word(Funnel::dispose(request, home.context()));
}

const Judges kFunnel{funnelScreen, funnelGuard, funnelAct};

// What is left where the act should have left it, after the act on a
// spelling: "" when all of it is.
std::string leftBehind(const GroundHome& home, const PathSpelling& spelling, bool removed) {
    const auto& ground = home.ground();
    std::ostringstream wrong;
    if (removed == test::exists(spelling.clean)) wrong << (removed ? "still there; " : "gone though not removed; ");
    if (const auto* link = ground.linkAt(spelling.clean); link && !link->dangles && !test::exists(link->leadsTo)) {
        wrong << "where the link leads is gone; ";
    }
    // Nothing outside what it names goes, nor what a mount inside it holds.
    std::vector<std::string> kept;
    for (const auto& target : ground.targets()) {
        const bool inside = isAtOrUnder(target, spelling.clean);
        const auto own = ground.ownFileSystem();
        const bool onHeldMount = own && *own != spelling.clean && isAtOrUnder(*own, spelling.clean) &&
                                 isAtOrUnder(target, *own);
        if (!inside || onHeldMount) kept.push_back(target);
    }
    for (const auto& link : ground.links()) {
        if (!isAtOrUnder(link.path, spelling.clean)) kept.push_back(link.path);
    }
    for (const auto& place : kept) {
        if (!test::exists(place)) wrong << "\"" << place.substr(ground.root().size()) << "\" is gone; ";
    }
    return wrong.str();
}

test::PropertyRun spellingVerdicts(GroundHome& home, const Judges& judges, int cases) {
    return test::runProperty(
        "every spelling has the verdict its place has",
        [&] {
            RC_ASSERT(home.fresh() == std::string());
            const auto spelling = *test::genSpelling(home.ground());
            const auto lane = *rc::gen::arbitrary<bool>() ? CleanDisposal::trash : CleanDisposal::permanent;
            const Expected expected = expectedOf(home, spelling);
            RC_LOG() << spelling << " in the " << rawValue(lane) << " lane: " << expected.described() << "\n";
            const std::string screen = judges.screen(home, spelling.text);
            const std::string guard = judges.guard(home, spelling.text);
            const std::string act = judges.act(home, spelling.text, lane);
            RC_LOG() << "screen: " << screen << ", guard: " << guard << ", act: " << act << "\n";
            if (expected.refused) {
                RC_ASSERT(screen != "may go");
                RC_ASSERT(guard != "may go");
                RC_ASSERT(act.starts_with("refused"));
            } else if (expected.linkOnTheWay) {
                // The guard judges what the link leads to; without the
                // look's identity the screen and the act never follow it.
                RC_ASSERT(screen == "refused escapedItsRoot");
                RC_ASSERT(guard == "may go");
                RC_ASSERT(act == screen);
            } else {
                RC_ASSERT(screen == "may go");
                RC_ASSERT(guard == "may go");
                // A mount inside stays, and so the act stops there.
                if (expected.holdsMount) {
                    RC_ASSERT(act.starts_with("failed"));
                } else {
                    RC_ASSERT(act == std::string("removed"));
                }
            }
            RC_ASSERT(leftBehind(home, spelling, act == "removed") == std::string());
        },
        cases);
}

// Runs the property in a private mount namespace over a home made there;
// `check` reads the run ("" when it came out as it should).
void inGroundHome(const Judges& judges, const std::function<std::string(const test::PropertyRun&)>& check,
                  int cases = 500) {
    test::TempFolder folder;
    const std::string home = folder / "homes/ada";
    const std::string systemRoot = folder.mkdir("root");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        GroundHome made(home, systemRoot);
        if (auto problem = made.fresh(); !problem.empty()) return problem;
        // The sandbox's process works beside the home, so /proc/self/cwd
        // spellings go down into it.
        if (::chdir((folder / "homes").c_str()) != 0) return std::string("cannot work beside the home");
        return check(spellingVerdicts(made, judges, cases));
    });
}

TEST(SpellingLayoutVerdictTest, EverySpellingHasTheVerdictItsPlaceHas) {
    inGroundHome(kFunnel, [](const test::PropertyRun& run) {
        if (run.passed && run.cases < 500) return "only " + std::to_string(run.cases) + " cases ran";
        return run.passed ? std::string() : run.report;
    });
}

// A planted judge must fail the property, on a case of the kind it is wrong for.
void expectCaught(const Judges& planted, const std::string& shown) {
    inGroundHome(planted, [&](const test::PropertyRun& run) {
        if (run.passed) return std::string("the planted judge passed");
        if (run.report.find(shown) == std::string::npos) return "the case is not shown: " + run.report;
        return std::string();
    });
}

std::string standardText(const std::string& text) { return standardizePath(text, "/nonexistent-home"); }

TEST(SpellingLayoutVerdictTest, AJudgeThatAppliesDotDotToTheTextIsCaught) {
    auto lexical = [](const std::string& text) { return text.starts_with("/proc/") ? text : test::dotDotAsText(text); };
    expectCaught({[=](const GroundHome& h, const std::string& p) { return funnelScreen(h, lexical(p)); },
                  [=](const GroundHome& h, const std::string& p) { return funnelGuard(h, lexical(p)); },
                  [=](const GroundHome& h, const std::string& p, CleanDisposal l) { return funnelAct(h, lexical(p), l); }},
                 "dotDotAfterLink");
}

TEST(SpellingLayoutVerdictTest, AnActThatFollowsTheLinkItIsGivenIsCaught) {
    expectCaught({funnelScreen, funnelGuard,
                  [](const GroundHome& h, const std::string& p, CleanDisposal l) {
                      struct stat info {};
                      const bool link = ::lstat(p.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
                      return funnelAct(h, link ? resolveSymbolicLinks(p) : p, l);
                  }},
                 "linkAsTarget");
}

TEST(SpellingLayoutVerdictTest, AScreenThatReadsTheProcessFolderAsTextIsCaught) {
    expectCaught({[](const GroundHome& h, const std::string& p) {
                      return funnelScreen(h, p.find("/cwd/") != std::string::npos ? standardText(p) : p);
                  },
                  funnelGuard, funnelAct},
                 "procSelfCwd");
}

// A screen that knows the process's root only as /proc/self/root takes
// /proc/thread-self/root and /proc/<pid>/root for places under /proc.
TEST(SpellingLayoutVerdictTest, AScreenThatKnowsOnlyOneFormOfTheProcessRootIsCaught) {
    expectCaught({[](const GroundHome& h, const std::string& p) {
                      const bool otherForm = p.starts_with("/proc/") && !p.starts_with("/proc/self/") &&
                                             p.find("/root/") != std::string::npos;
                      return otherForm ? std::string("refused noConstantRoot") : funnelScreen(h, p);
                  },
                  funnelGuard, funnelAct},
                 "procSelfRoot");
}

TEST(SpellingLayoutVerdictTest, AJudgeThatDropsControlCharactersIsCaught) {
    auto dropped = [](const std::string& text) {
        std::string kept;
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept.push_back(c);
        }
        return kept;
    };
    expectCaught({[=](const GroundHome& h, const std::string& p) { return funnelScreen(h, dropped(p)); },
                  [=](const GroundHome& h, const std::string& p) { return funnelGuard(h, dropped(p)); },
                  [=](const GroundHome& h, const std::string& p, CleanDisposal l) { return funnelAct(h, dropped(p), l); }},
                 "controlCharacter");
}

TEST(SpellingLayoutVerdictTest, AGuardThatMatchesTheKeyringOnlyInItsOwnCaseIsCaught) {
    expectCaught({funnelScreen,
                  [](const GroundHome& h, const std::string& p) {
                      return p.find("/Keyrings") != std::string::npos ? std::string("may go") : funnelGuard(h, p);
                  },
                  funnelAct},
                 "caseVariant");
}

// A screen that finds a mount's top by its device alone misses a bind
// mount, whose device is its parent's.
TEST(SpellingLayoutVerdictTest, AScreenThatKnowsMountsByTheirDeviceAloneIsCaught) {
    expectCaught({[](const GroundHome& h, const std::string& p) {
                      const std::string resolved = resolveSymbolicLinks(p);
                      const auto& points = h.ground().mountPoints();
                      struct stat item {}, parent {};
                      const bool sameDevice = ::stat(resolved.c_str(), &item) == 0 &&
                                              ::stat(resolved.substr(0, resolved.rfind('/')).c_str(), &parent) == 0 &&
                                              item.st_dev == parent.st_dev;
                      const bool mountTop = std::find(points.begin(), points.end(), resolved) != points.end();
                      return mountTop && sameDevice ? std::string("may go") : funnelScreen(h, p);
                  },
                  funnelGuard, funnelAct},
                 "at a mount's top");
}

// An act that takes a folder whole, down through the mounts inside it.
TEST(SpellingLayoutVerdictTest, AnActThatRemovesThroughAMountInsideIsCaught) {
    expectCaught({funnelScreen, funnelGuard,
                  [](const GroundHome& h, const std::string& p, CleanDisposal l) {
                      const auto standard = Funnel::canonicalSpelling(p, h.context());
                      if (funnelScreen(h, p) != "may go" || !standard) return funnelAct(h, p, l);
                      std::error_code ignored;
                      std::filesystem::remove_all(*standard, ignored);
                      return std::string("removed");
                  }},
                 "holds a mount point");
}

// A screen that keeps to the base's own file system refuses what lies on
// one mounted inside it.
TEST(SpellingLayoutVerdictTest, AScreenThatKeepsToOneFileSystemIsCaught) {
    expectCaught({[](const GroundHome& h, const std::string& p) {
                      struct stat item {}, base {};
                      const bool elsewhere = ::stat(p.c_str(), &item) == 0 && ::stat(h.ground().base().c_str(), &base) == 0 &&
                                             item.st_dev != base.st_dev;
                      return elsewhere ? std::string("refused noConstantRoot") : funnelScreen(h, p);
                  },
                  funnelGuard, funnelAct},
                 "ownFileSystem");
}

}  // namespace
}  // namespace spellingLayoutVerdictTest
}  // namespace vantry
