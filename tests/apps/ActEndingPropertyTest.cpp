// Every act that runs a chain of tools, over generated endings at every step
// (every exit, every fatal signal marked or passed on, locks held and locks
// that cannot be opened, the tools' own words, a time-out, the tool
// missing) and the package's state read back after it: the outcome is the
// one the first ending that is no success gives, or the one the state read
// back says; the sentence names only steps that ran, and no line a tool
// printed is ever part of it. What each must come to is told from the
// generated ending and state, never by the code under test.
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "base/Text.h"
#include "support/FakeCommandRunner.h"
#include "support/Generators.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

namespace vantry {
namespace actEndingPropertyTest {

using test::ToolEnding;
using Kind = ToolEnding::Kind;
using Expected = test::ExpectedEnding;
using Left = test::PackageReadBack::Left;

using ChainRunner = test::AnsweringRunner;

// Every line a tool printed, trimmed.
std::vector<std::string> printedLines(const std::vector<ToolEnding>& endings) {
    std::vector<std::string> lines;
    for (const auto& ending : endings) {
        const ShellResult said = ending.asShellResult();
        for (const std::string* text : {&said.out, &said.err}) {
            for (auto line : splitLines(*text)) {
                const std::string trimmedLine = trimmed(std::string(line));
                if (trimmedLine.size() > 3) lines.push_back(trimmedLine);
            }
        }
    }
    return lines;
}

void assertSaidAsItself(const Outcome& said, const std::string& sentence, const Expected& expected,
                        const std::vector<ToolEnding>& endings) {
    RC_LOG() << "expected " << test::described(expected) << ", said " << outcomeKindName(said) << ": " << sentence << "\n";
    RC_ASSERT(said.kind == expected.kind);
    if (expected.refusal) RC_ASSERT(said.refusal == *expected.refusal);
    if (expected.kind == OutcomeKind::stopped || expected.kind == OutcomeKind::refused) {
        RC_ASSERT(said.atPrompt == expected.atPrompt);
    }
    if (expected.kind == OutcomeKind::busy) RC_ASSERT(sentence.starts_with("Another install is running"));
    if (expected.kind == OutcomeKind::stopped && expected.atPrompt) {
        RC_ASSERT(sentence.starts_with("The administrator prompt was closed before anything ran"));
    }
    for (const auto& line : printedLines(endings)) RC_ASSERT(sentence.find(line) == std::string::npos);
}

// The steps of a chain up to the first that is no success, and what that
// one must come to.
struct Reached {
    std::size_t steps = 0;  // how many ran
    Expected expected;
};
Reached firstEnding(const std::vector<ToolEnding>& endings, const std::vector<bool>& reads,
                    const std::vector<bool>& prompts) {
    for (std::size_t step = 0; step < endings.size(); ++step) {
        Expected expected = test::expectedEnding(endings[step], reads[step], prompts[step]);
        if (expected.kind != OutcomeKind::done) return {step + 1, expected};
    }
    return {endings.size(), {}};
}

// A removal that ended at the prompt, for a lock or with the tool missing
// never reached dpkg: the package is as it was.
bool leftUntouched(const ToolEnding& removal) {
    const Expected expected = test::expectedEnding(removal, false, true);
    return expected.atPrompt || removal.kind == Kind::missing || removal.kind == Kind::lockHeld ||
           removal.kind == Kind::lockUnopened || (removal.kind == Kind::answered && removal.answered().byPrompt);
}

// dpkg's status letter in the words a person reads, from dpkg-query(1).
const std::map<char, std::string> kStatusWords = {
    {'i', "installed"},
    {'W', "installed, awaiting triggers"},
    {'t', "installed, with triggers pending"},
    {'H', "half-installed"},
    {'F', "half-configured"},
    {'U', "unpacked but not configured"},
};

// What the removal left of the package's files, as words.
std::string filesWords(int files, int deleted) {
    if (files == 0) return "";
    if (deleted == files) return "its files are gone, and ";
    if (deleted == 0) return "its files are still there, and ";
    return std::to_string(deleted) + " of its " + std::to_string(files) + (deleted == 1 ? " files is" : " files are") +
           " gone, and ";
}

bool onDisk(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

using Remover = std::function<OwnerRemoval::Outcome(CommandRunner&, const OwnerRemoval::Tools&, const std::string&,
                                                    const std::string&)>;
const std::vector<std::string> kStateQuery{"-W", "-f", "${db:Status-Abbrev}\\n${Conffiles}\\n", "tfive"};

// A Debian package's removal: dpkg-query reads it, apt-get plans it, the
// prompt runs apt-get's removal, dpkg-query reads it back, and what it
// reads back decides whether anything went.
test::PropertyRun debianUninstalls(const Remover& remove) {
    return test::runProperty("a Debian uninstall says the ending of the step that ended it", [&] {
        const std::vector<ToolEnding> endings{*test::genToolEnding(), *test::genToolEnding(),
                                              *test::genToolEnding({test::ToolVoice::packages, true, {}})};
        const test::PackageReadBack readBack = *test::genPackageReadBack();
        // apt-mark hold before the removal was asked for.
        const bool heldBefore = *rc::gen::weightedElement<bool>({{5, false}, {1, true}});
        // The package's files on disk, and how many of them the removal deletes.
        const int files = *rc::gen::inRange(0, 4);
        const int deletes = *rc::gen::inRange(0, files + 1);
        RC_LOG() << "read: " << endings[0] << "\nplan: " << endings[1] << "\nremoval: " << endings[2]
                 << "\nread back: " << readBack.name << ", " << deletes << " of " << files << " files deleted"
                 << (heldBefore ? ", held before" : "") << "\n";
        test::TempFolder folder;
        std::string listed = folder.path() + "\n";
        std::vector<std::string> paths;
        for (int index = 0; index < files; ++index) {
            paths.push_back(folder.write("file" + std::to_string(index), std::string(100, 'f')));
            listed += paths.back() + "\n";
        }
        const std::vector<bool> reads{true, false, false}, prompts{false, false, true};
        const Reached reached = firstEnding(endings, reads, prompts);
        OwnerRemoval::Tools tools;
        tools.dpkgQuery = "/usr/bin/dpkg-query";
        tools.aptGet = "/usr/bin/apt-get";
        tools.pkexec = "/usr/bin/pkexec";
        bool removalRan = false;
        bool planned = false;
        ChainRunner runner([&](const std::string& program, const std::vector<std::string>& arguments) -> ShellResult {
            if (program == tools.pkexec) {
                removalRan = true;
                if (!leftUntouched(endings[2])) {
                    for (int index = 0; index < deletes; ++index) std::remove(paths[index].c_str());
                }
                return endings[2].asShellResult();
            }
            if (program == tools.aptGet) {
                planned = true;
                ShellResult said = endings[1].asShellResult();
                if (said.succeeded()) said.out += (said.out.empty() || said.out.ends_with('\n') ? "" : "\n") + std::string("Remv tfive [1.0]\n");
                return said;
            }
            if (arguments.front() == "-L") return {listed, "", 0};
            if (arguments[2] == "${Essential}") return {"no\n", "", 0};
            // The state, before and after.
            if (removalRan) return leftUntouched(endings[2]) ? ShellResult{"ii \n", "", 0} : readBack.answer;
            ShellResult said = endings[0].asShellResult();
            if (said.succeeded()) said.out = heldBefore ? "hi \n" : "ii \n";
            return said;
        });
        const auto outcome = remove(runner, tools, "tfive", "Tfive Fixture");
        const std::string sentence = outcome.sentence();
        // The hold, in the words dpkg's selection and apt-mark give it.
        const std::string heldSentence = "Tfive Fixture is held (apt-mark hold), so apt-get won't remove it; "
                                         "\u201Csudo apt-mark unhold tfive\u201D releases the hold.";
        if (heldBefore && endings[0].succeeded()) {
            // Read as held: apt-get is not asked, behind the prompt or not.
            RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::refused);
            RC_ASSERT(sentence == heldSentence);
            RC_ASSERT(!planned);
            RC_ASSERT(!removalRan);
            return;
        }
        // dpkg-query(1): exit status 1 is a query that found nothing, whatever
        // it says on standard error, so the package is already gone.
        const ShellResult read = endings[0].asShellResult();
        if (read.exit == 1 && read.signal == 0 && !read.timedOut &&
            read.out.find_first_not_of(" \t\r\n") == std::string::npos) {
            RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::removed);
            RC_ASSERT(!outcome.settingsKept);
            RC_ASSERT(!planned);
            RC_ASSERT(!removalRan);
            return;
        }
        if (reached.steps == 3 || reached.expected.kind == OutcomeKind::done) {
            // The removal ran: what dpkg-query reads back decides.
            const bool untouched = leftUntouched(endings[2]);
            const Left left = untouched ? Left::files : readBack.left;
            if (left != Left::files) {
                RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::removed);
                RC_ASSERT(outcome.settingsKept == (left == Left::settings));
                return;
            }
            // dpkg still knows it: its status letter and the files deleted
            // say whether anything of it went.
            const char letter = untouched ? 'i' : readBack.answer.out.at(1);
            const int deleted = untouched ? 0 : deletes;
            for (int index = 0; index < files; ++index) RC_ASSERT(onDisk(paths[index]) == (index >= deleted));
            const bool unfinished = letter == 'H' || letter == 'F' || letter == 'U';
            if (deleted > 0 || unfinished) {
                RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::partlyRemoved);
                const std::string said = ", and Tfive Fixture was only partly removed: " + filesWords(files, deleted) +
                                         "dpkg now lists it as " + kStatusWords.at(letter) + ".";
                // How apt-get ended only says why; it is never said as nothing removed.
                if (reached.expected.kind == OutcomeKind::done) RC_ASSERT(sentence.starts_with("apt-get finished, and"));
                RC_ASSERT(sentence.find("nothing was") == std::string::npos);
                RC_ASSERT(sentence.find("still lists") == std::string::npos);
                RC_ASSERT(sentence.ends_with(said));
                for (const auto& line : printedLines(endings)) RC_ASSERT(sentence.find(line) == std::string::npos);
                return;
            }
            // Nothing went. A run behind the prompt that printed nothing on
            // its output never reached apt-get, so apt-get is not named.
            const bool passedThePrompt = endings[2].out.find_first_not_of(" \t\r\n") != std::string::npos;
            if (reached.expected.kind == OutcomeKind::done && !passedThePrompt) {
                RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::stopped);
                RC_ASSERT(sentence == "The administrator prompt failed before anything ran, so nothing was removed.");
                return;
            }
            // Read back held: the hold is why it stayed, however apt-get ended.
            if (!untouched && readBack.answer.out.starts_with("h")) {
                RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::failed);
                RC_ASSERT(sentence == heldSentence);
                return;
            }
            if (reached.expected.kind == OutcomeKind::done) {
                RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::failed);
                RC_ASSERT(sentence == "apt-get finished, but the package database still lists Tfive Fixture as " +
                                          kStatusWords.at(letter) + ".");
                return;
            }
            // Stopped, and read back as it was: nothing of it went.
            RC_ASSERT(sentence.ends_with(", so nothing was removed."));
        }
        RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::stopped);
        assertSaidAsItself(outcome.said, sentence, reached.expected, endings);
        // Only steps that ran are named.
        if (reached.steps < 2) RC_ASSERT(sentence.find("apt-get") == std::string::npos);
        if (reached.steps < 3) {
            RC_ASSERT(sentence.find("administrator prompt") == std::string::npos);
            RC_ASSERT(sentence.find("pkexec") == std::string::npos);
            RC_ASSERT(sentence.find("could not remove") == std::string::npos);
        }
        if (reached.steps == 2 && reached.expected.kind == OutcomeKind::failed) {
            RC_ASSERT(sentence == "apt-get could not plan the removal of Tfive Fixture, so nothing was removed.");
        }
    });
}

TEST(ActEndingProperty, ADebianUninstallSaysTheEndingOfTheStepThatEndedIt) {
    const auto run = debianUninstalls([](CommandRunner& runner, const OwnerRemoval::Tools& tools,
                                         const std::string& package, const std::string& name) {
        return OwnerRemoval::removeDebianPackage(runner, tools, package, name);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

// A planted remover that reads a half-installed or half-configured package
// as gone: the property fails on it, showing such a read-back.
TEST(ActEndingProperty, APlantThatTakesAHalfInstalledPackageForGoneIsCaught) {
    const Remover planted = [](CommandRunner& runner, const OwnerRemoval::Tools& tools, const std::string& package,
                               const std::string& name) {
        OwnerRemoval::Outcome outcome = OwnerRemoval::removeDebianPackage(runner, tools, package, name);
        const ShellResult state = runner(tools.dpkgQuery, kStateQuery, 30.0);
        if (state.exit == 0 && state.out.size() > 1 && (state.out[1] == 'H' || state.out[1] == 'F')) {
            return OwnerRemoval::Outcome{OwnerRemoval::Outcome::Kind::removed, {}};
        }
        return outcome;
    };
    const auto run = debianUninstalls(planted);
    EXPECT_FALSE(run.passed) << "the planted remover passed";
    EXPECT_NE(run.report.find("read back: half-"), std::string::npos) << run.report;
}

// What a flatpak removal stopped part way left of the app's deploy folder:
// all of it, all but its files/ folder, or none of it (the folder gone).
enum class Cut { nothing, files, deploy };

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A flatpak's and a snap's removal: the tool removes it, then lists it. A
// flatpak's deploy folder, on flatpak's layout, may lose some of itself
// whatever the tool says of its run.
void ownerRemoval(AppOwner owner, const std::string& tool, const std::vector<std::string>& removal,
                  const std::vector<std::string>& listing) {
    const std::vector<ToolEnding> endings = *rc::gen::container<std::vector<ToolEnding>>(2, test::genToolEnding());
    const bool flatpak = owner != AppOwner::snap;
    const Cut cut = flatpak ? *rc::gen::element(Cut::nothing, Cut::files, Cut::deploy) : Cut::nothing;
    RC_LOG() << "removal: " << endings[0] << "\nlisting: " << endings[1] << "\ncut: " << static_cast<int>(cut) << "\n";
    // <installation>/app/<id>/x86_64/stable/<commit>, with its files/ and metadata.
    test::TempFolder installation;
    const std::string deploy =
        installation.mkdir("app/org.example.Tfive/x86_64/stable/0c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d");
    installation.write("app/org.example.Tfive/x86_64/stable/0c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d/metadata",
                       "[Application]\nname=org.example.Tfive\n");
    installation.write("app/org.example.Tfive/x86_64/stable/0c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d/files/bin/tfive",
                       std::string(64'000, 'b'));
    OwnerRemoval::Tools tools;
    tools.flatpak = "/usr/bin/flatpak";
    tools.snap = "/usr/bin/snap";
    const std::string program = "/usr/bin/" + tool;
    bool removed = false;
    ChainRunner runner([&](const std::string& ran, const std::vector<std::string>& arguments) -> ShellResult {
        if (ran != program) return {"", "No such file or directory", -1};
        if (arguments == removal) {
            removed = endings[0].succeeded();
            std::error_code ignored;
            if (cut == Cut::files) std::filesystem::remove_all(deploy + "/files", ignored);
            if (cut == Cut::deploy) std::filesystem::remove_all(deploy, ignored);
            return endings[0].asShellResult();
        }
        if (arguments == listing) {
            // Listed while it is there; a listing that fails says it is not.
            if (removed) return {"", "not installed\n", 1};
            return endings[1].succeeded() ? ShellResult{"tfive 1.0\n", "", 0} : endings[1].asShellResult();
        }
        return {"", "No such file or directory", -1};
    });
    auto app = test::installedApp("/usr/share/applications/tfive.desktop");
    app.owner = owner;
    app.package = owner == AppOwner::snap ? "tfive" : "org.example.Tfive";
    if (flatpak) app.contentPath = deploy;
    const auto outcome = OwnerRemoval::removeByOwner(runner, tools, app);
    const Expected expected = test::expectedEnding(endings[0], false, false);
    const Expected listedEnding = test::expectedEnding(endings[1], true, false);
    // Still listed, or the list could not say: some of it went, so it was
    // partly removed, with what is left said from the deploy folder.
    const bool stillListed = !endings[0].succeeded() && (endings[1].succeeded() || (listedEnding.kind != OutcomeKind::done &&
                                                                                    listedEnding.kind != OutcomeKind::couldNotRead));
    if (cut != Cut::nothing && stillListed) {
        RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::partlyRemoved);
        const std::string sentence = outcome.sentence();
        RC_LOG() << "said: " << sentence << "\n";
        RC_ASSERT(sentence.find(", and org.example.Tfive was only partly removed: ") != std::string::npos);
        RC_ASSERT(sentence.find("nothing was") == std::string::npos);
        RC_ASSERT(sentence.ends_with(endings[1].succeeded()
                                         ? ", and flatpak still lists it as installed."
                                         : ", and flatpak's list couldn't be read to say whether it is still installed."));
        if (cut == Cut::deploy) {
            RC_ASSERT(!isFolder(deploy));
            RC_ASSERT(sentence.find("only partly removed: its deploy folder is gone, and ") != std::string::npos);
        } else {
            RC_ASSERT(isFolder(deploy) && !isFolder(deploy + "/files"));
            RC_ASSERT(sentence.find("only partly removed: its files/ folder is gone, ") != std::string::npos);
            RC_ASSERT(sentence.find(" is left in its deploy folder") != std::string::npos);
        }
        for (const auto& line : printedLines(endings)) RC_ASSERT(sentence.find(line) == std::string::npos);
        return;
    }
    if (expected.kind == OutcomeKind::done) {
        // Done only when the listing reads it gone.
        RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::removed);
        return;
    }
    // A removal that said no but left it gone is read back as gone.
    RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::stopped || outcome.kind == OwnerRemoval::Outcome::Kind::removed);
    // A listing that could not answer (it ended before it could, it was
    // held or refused, it was not there) confirms nothing.
    const Expected listed = test::expectedEnding(endings[1], true, false);
    const bool listingUnread = listed.kind != OutcomeKind::done && listed.kind != OutcomeKind::couldNotRead;
    if (outcome.kind == OwnerRemoval::Outcome::Kind::removed) {
        RC_ASSERT(!endings[1].succeeded());
        RC_ASSERT(!listingUnread);
        return;
    }
    const std::string sentence = outcome.sentence();
    RC_ASSERT(sentence.find(tool) != std::string::npos || expected.kind == OutcomeKind::busy ||
              expected.kind == OutcomeKind::refused);
    assertSaidAsItself(outcome.said, sentence, expected, {endings[0]});
}

TEST(ActEndingProperty, AFlatpakUninstallSaysHowItsToolEnded) {
    const auto run = test::runProperty("a flatpak uninstall says how its tool ended", [&] {
        ownerRemoval(AppOwner::flatpakUser, "flatpak", {"uninstall", "--user", "--noninteractive", "org.example.Tfive"},
                     {"info", "--user", "org.example.Tfive"});
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(ActEndingProperty, ASnapRemovalSaysHowItsToolEnded) {
    const auto run = test::runProperty("a snap removal says how its tool ended", [&] {
        ownerRemoval(AppOwner::snap, "snap", {"remove", "tfive"}, {"list", "tfive"});
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace actEndingPropertyTest
}  // namespace vantry
