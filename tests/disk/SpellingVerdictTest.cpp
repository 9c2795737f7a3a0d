#include "files/DeletionGuard.h"
#include "removal/DisposalFunnel.h"
#include "support/SandboxMachine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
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

}  // namespace
}  // namespace spellingVerdictTest
}  // namespace vantry
