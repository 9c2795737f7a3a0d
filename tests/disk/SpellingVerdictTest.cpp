#include "files/DeletionGuard.h"
#include "removal/DisposalFunnel.h"
#include "support/EntryExists.h"
#include "support/GenPathSpellings.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"
#include "support/SandboxMachine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace spellingVerdictTest {
namespace {

using Funnel = DisposalFunnel;

// A machine whose cache base holds two caches, a link to the keys and a link
// to the second cache; what every rule says of a path spelled on it.
struct CacheHome : test::SandboxMachine {
    CacheHome() {
        folder.write("homes/ada/.cache/app-a/blob", "a");
        folder.write("homes/ada/.cache/app-a/in/deeper", "a");
        folder.write("homes/ada/.cache/app-b/blob", "b");
        folder.write("homes/ada/.ssh/id_ed25519", "key");
        folder.symlink("homes/ada/.cache/sshlink", home + "/.ssh");
        folder.symlink("homes/ada/.cache/alias", "app-b");
    }
    std::string cache(const std::string& rest) const { return home + "/.cache/" + rest; }
};

// The screen's, the guard's and the act's verdicts, each in a word.
struct Verdicts {
    std::string screen;
    std::string guard;
    std::string act;
    friend bool operator==(const Verdicts&, const Verdicts&) = default;
};

std::string word(const Funnel::Disposal& disposal) {
    if (disposal.removed()) return "removed";
    if (const auto* refused = disposal.refusal()) return "refused " + std::string(Funnel::name(refused->refusal));
    if (const auto* failure = disposal.failure()) return "failed " + std::to_string(failure->error.code);
    return "gone already";
}

// Each verdict on a machine of its own, so one act does not change what the
// next one meets.
Verdicts verdictsOf(const std::function<std::string(const CacheHome&)>& spell, CleanDisposal lane) {
    Verdicts verdicts;
    {
        CacheHome machine;
        Places places(machine.sources(machine.folder / "table"));
        const auto screen = Funnel::refusalFor(spell(machine), Funnel::Context::forPlaces(places));
        verdicts.screen = screen ? "refused " + std::string(Funnel::name(*screen)) : "may go";
        const auto lists = DeletionGuard::Lists::build(places);
        const auto screening = DeletionGuard::screen({spell(machine)}, DeletionGuard::homeScope(machine.home), lists);
        verdicts.guard = screening.allowed.empty() ? "refused " + screening.refused.front().kind.id() : "may go";
    }
    CacheHome machine;
    Places places(machine.sources(machine.folder / "table"));
    Funnel::Request request;
    request.path = spell(machine);
    request.lane = lane;
    verdicts.act = word(Funnel::dispose(request, Funnel::Context::forPlaces(places)));
    return verdicts;
}

std::ostream& operator<<(std::ostream& out, const Verdicts& verdicts) {
    return out << "screen: " << verdicts.screen << ", guard: " << verdicts.guard << ", act: " << verdicts.act;
}

// Every spelling of one object is judged as that object, by the screen, the
// guard and the act alike, and the screen lets go exactly what the act takes.
TEST(SpellingVerdictTest, EverySpellingOfATargetHasTheVerdictOfItsStandardSpelling) {
    struct Case {
        const char* name;
        std::function<std::string(const CacheHome&)> spelling;
        std::function<std::string(const CacheHome&)> standard;
    };
    auto appA = [](const CacheHome& m) { return m.cache("app-a"); };
    const std::vector<Case> cases{
        {"a doubled slash", [](const CacheHome& m) { return m.home + "/.cache//app-a"; }, appA},
        {"a trailing dot", [](const CacheHome& m) { return m.cache("app-a/."); }, appA},
        {"a trailing dot and slash", [](const CacheHome& m) { return m.cache("app-a/./"); }, appA},
        {"a trailing slash", [](const CacheHome& m) { return m.cache("app-a/"); }, appA},
        {"a detour through a folder", [](const CacheHome& m) { return m.cache("app-a/in/.."); }, appA},
        {"a dot inside", [](const CacheHome& m) { return m.home + "/./.cache/app-a/blob"; },
         [](const CacheHome& m) { return m.cache("app-a/blob"); }},
        {"through a link into the keys", [](const CacheHome& m) { return m.cache("sshlink/id_ed25519"); },
         [](const CacheHome& m) { return m.home + "/.ssh/id_ed25519"; }},
        {"a detour out of the link into the keys",
         [](const CacheHome& m) { return m.cache("sshlink/../.ssh/id_ed25519"); },
         [](const CacheHome& m) { return m.home + "/.ssh/id_ed25519"; }},
        {"through the process's own root", [](const CacheHome& m) { return "/proc/self/root" + m.cache("app-a"); },
         appA},
    };
    for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(rawValue(lane)));
            const Verdicts spelled = verdictsOf(c.spelling, lane);
            const Verdicts standard = verdictsOf(c.standard, lane);
            EXPECT_EQ(spelled, standard);
            EXPECT_EQ(spelled.screen == "may go", spelled.act == "removed") << spelled;
            EXPECT_EQ(spelled.guard == "may go", spelled.act == "removed") << spelled;
        }
    }
    // A link below the root is not followed by the screen or the act, even
    // to another cache: nothing proves what it leads to now was chosen.
    EXPECT_EQ(verdictsOf([](const CacheHome& m) { return m.cache("alias/blob"); }, CleanDisposal::permanent),
              (Verdicts{"refused escapedItsRoot", "may go", "refused escapedItsRoot"}));
    // The standard spellings themselves, so the table above compares real verdicts.
    EXPECT_EQ(verdictsOf([](const CacheHome& m) { return m.cache("app-a"); }, CleanDisposal::permanent),
              (Verdicts{"may go", "may go", "removed"}));
    EXPECT_EQ(verdictsOf([](const CacheHome& m) { return m.home + "/.ssh/id_ed25519"; }, CleanDisposal::permanent),
              (Verdicts{"refused protectedStructure", "refused inside-protected(.ssh)", "refused protectedStructure"}));
}

// A home made afresh at one place for every use, whose folders are a
// spelling ground: base/ is the cache base (it carries a cache tag),
// outside/ the data base, holding a keyring the guard protects, and bound/
// shows base/a through a bind mount.
class GroundHome {
public:
    GroundHome(std::string home, std::string systemRoot, bool withBindMount)
        : home_(std::move(home)), systemRoot_(std::move(systemRoot)), withBindMount_(withBindMount) {}
    GroundHome(const GroundHome&) = delete;
    GroundHome& operator=(const GroundHome&) = delete;
    ~GroundHome() { clear(); }

    // Makes it again from nothing; "" when made, else what could not be.
    std::string fresh() {
        clear();
        std::filesystem::create_directories(home_);
        auto made = test::SpellingGround::make(home_, withBindMount_);
        if (!made) return made.error();
        ground_ = std::make_unique<test::SpellingGround>(std::move(*made));
        for (const char* place : {"outside/keyrings/login.keyring", "base/app/cache.bin", "outside/notes/"}) {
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

private:
    void clear() {
        if (ground_ && ground_->bound()) ::umount2(ground_->bound()->c_str(), MNT_DETACH);
        context_.reset();
        places_.reset();
        ground_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    std::string home_;
    std::string systemRoot_;
    bool withBindMount_;
    std::unique_ptr<test::SpellingGround> ground_;
    std::unique_ptr<Places> places_;
    std::unique_ptr<Funnel::Context> context_;
};

std::string screenWord(const std::optional<Funnel::Refusal>& refusal) {
    return refusal ? "refused " + std::string(Funnel::name(*refusal)) : "may go";
}

std::string guardWord(const GroundHome& home, const std::string& path) {
    const auto lists = DeletionGuard::Lists::build(home.places());
    const auto screening = DeletionGuard::screen({path}, DeletionGuard::homeScope(home.places().home()), lists);
    return screening.allowed.empty() ? "refused " + screening.refused.front().kind.id() : "may go";
}

std::string actWord(const GroundHome& home, const std::string& path, CleanDisposal lane) {
    Funnel::Request request;
    request.path = path;
    request.lane = lane;
    return word(Funnel::dispose(request, home.context()));
}

// Over generated spellings of the ground's targets (slashes, dots, detours,
// links inside and outside the base, a bind mount, /proc/self/root), each
// judged on a home made afresh: the screen, the guard and the act give the
// verdict of the clean spelling, and agree with one another, but for a link
// in the base, which the screen and the act refuse to pass. The top of the
// bind mount is a mount point, never removed whatever it shows.
std::string spellingsKeepOneVerdict(const std::string& home, const std::string& systemRoot) {
    GroundHome home_(home, systemRoot, true);
    if (auto problem = home_.fresh(); !problem.empty()) return problem;
    const test::SpellingGround ground = home_.ground();
    const auto run = test::runProperty(
        "every spelling has the verdict of its target",
        [&] {
            const auto spelling = *test::genSpelling(ground);
            const auto lane = *rc::gen::arbitrary<bool>() ? CleanDisposal::trash : CleanDisposal::permanent;
            RC_LOG() << spelling << " in the " << rawValue(lane) << " lane\n";
            RC_ASSERT(home_.fresh() == std::string());
            const Verdicts spelled{screenWord(Funnel::refusalFor(spelling.text, home_.context())),
                                   guardWord(home_, spelling.text), ""};
            const Verdicts clean{screenWord(Funnel::refusalFor(spelling.clean, home_.context())),
                                 guardWord(home_, spelling.clean), ""};
            const bool mountPoint = spelling.throughMount() && spelling.clean == ground.boundSource();
            RC_LOG() << "spelled: " << spelled << "\nclean: " << clean << "\n";
            const std::string spelledAct = actWord(home_, spelling.text, lane);
            RC_LOG() << "the act on the spelling: " << spelledAct << "\n";
            if (mountPoint) {
                RC_ASSERT(spelled.screen != "may go");
                RC_ASSERT(spelled.guard != "may go");
                RC_ASSERT(spelledAct != "removed");
                RC_ASSERT(test::exists(spelling.clean));
                return;
            }
            // A link in the base lies below the removal's root: without the
            // look's identity the screen and the act never follow it, while
            // the guard judges what it leads to.
            if (spelling.uses(test::SpellingTwist::linkInside) || spelling.uses(test::SpellingTwist::linkOutside)) {
                RC_ASSERT(spelled.screen == (clean.screen == "may go" ? "refused escapedItsRoot" : clean.screen));
                RC_ASSERT(spelled.guard == clean.guard);
                RC_ASSERT(spelledAct != "removed");
                RC_ASSERT(spelledAct == spelled.screen);
                return;
            }
            RC_ASSERT(spelled.screen == clean.screen);
            RC_ASSERT(spelled.guard == clean.guard);
            RC_ASSERT((spelled.screen == "may go") == (spelled.guard == "may go"));
            RC_ASSERT((spelled.screen == "may go") == (spelledAct == "removed"));
            RC_ASSERT(home_.fresh() == std::string());
            const std::string cleanAct = actWord(home_, spelling.clean, lane);
            RC_LOG() << "the act on the clean spelling: " << cleanAct << "\n";
            RC_ASSERT(spelledAct == cleanAct);
        },
        500);
    if (run.passed && run.cases < 500) return "only " + std::to_string(run.cases) + " cases ran";
    return run.passed ? std::string() : run.report;
}

TEST(SpellingVerdictTest, GeneratedSpellingsOfGeneratedTargetsKeepOneVerdict) {
    test::TempFolder folder;
    const std::string home = folder / "homes/ada";
    const std::string systemRoot = folder.mkdir("root");
    VANTRY_IN_PRIVATE_MOUNTS([&] { return spellingsKeepOneVerdict(home, systemRoot); });
}

}  // namespace
}  // namespace spellingVerdictTest
}  // namespace vantry
