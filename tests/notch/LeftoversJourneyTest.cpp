// A person's road through leftovers offers, with real files and the real
// folder watch: two AppImages deleted, one offer acted on for one of its
// folders, the other waved away on the panel, then a Debian package
// installed and removed, and Vantry started again. Each answer holds;
// nothing answered is offered again. The package comes and goes in a
// package system of the sandbox's own, so the machine's database and its
// locks are never touched.
#include "notch/LeftoversJourneyFixture.h"
#include "platform/CommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace leftoversJourneyTest {
namespace {

namespace fs = std::filesystem;

bool written(test::LeftoversJourney& journey, const std::string& key) {
    const auto records = journey.ledger->records();
    return std::ranges::any_of(records, [&](const AppLedgerRecord& r) { return r.bundlePath == key; });
}

// Inside the sandbox; answers what failed. A check the rest of the road
// stands on ends it there.
std::string answeredOffersThroughAnInstallAndARestart(const std::string& scratch) {
    const test::SandboxPackage fixture = test::buildSandboxPackage(scratch, "journey", "Journey");
    test::LeftoversJourney journey(fixture.share);
    test::SandboxChecks check;
    const auto must = [&](bool held, const std::string& what) {
        check(held, what);
        return held;
    };

    const std::string sketch = journey.appImage("Sketch");
    const std::string paint = journey.appImage("Paint");
    journey.service().startWatching();
    if (!must(journey.settled(), "the first look settles")) return check.failures();
    for (const auto& key : {sketch, paint}) {
        if (!must(written(journey, key), key + " is written down before it can go")) return check.failures();
    }

    // Sketch goes: the panel offers it, and one of its two folders is moved.
    journey.removeAppImage(sketch, "Sketch");
    if (!must(journey.goneForGood(sketch), "Sketch is gone for good")) return check.failures();
    if (!must(journey.offeredKeys() == std::vector<std::string>{sketch}, "the panel offers Sketch alone")) {
        return check.failures();
    }
    const auto* offer = journey.panelOffer();
    const auto& item = offer->offer.subjects[0].items[0];
    const std::string moved = item.path;
    journey.window->root->commit(NotchLeftoversCommit{{sketch}, {{sketch, {moved}}}, item.sizeBytes});
    if (!must(journey.harness.waitFor([&] {
            const auto* answer = journey.answerOf(sketch);
            return answer && answer->kind == LeftoversAnswerKind::actedOn;
        }),
              "Sketch's offer is answered as acted on")) {
        return check.failures();
    }
    check(!fs::exists(moved), "the chosen folder was moved");
    check(journey.answerOf(sketch)->bytesMoved > 0, "what was moved is counted");
    journey.panelDown();

    // Paint goes: its offer names Paint alone and is waved away.
    journey.removeAppImage(paint, "Paint");
    if (!must(journey.goneForGood(paint), "Paint is gone for good")) return check.failures();
    if (!must(journey.offeredKeys() == std::vector<std::string>{paint}, "the panel offers Paint alone")) {
        return check.failures();
    }
    journey.window->root->act(NotchOutcome::skip());
    const LeftoversAnswer* waved = journey.answerOf(paint);
    if (!must(waved != nullptr, "Paint's offer is answered")) return check.failures();
    check(waved->kind == LeftoversAnswerKind::wavedAway, "Paint's offer is waved away");
    journey.panelDown();

    // A Debian package comes and goes: only it may be spoken of.
    test::installPackage(fixture.deb);
    const std::string& entry = fixture.entry;
    test::LeftoversJourney::writeFile(journey.home + "/.config/" + fixture.name + "/state", std::string(4096, 'j'));
    if (!must(journey.harness.waitFor([&] { return written(journey, entry); }), "the watch saw the package's entry arrive") ||
        !must(journey.settled(), "the look after the install settles")) {
        return check.failures();
    }
    const ShellResult removed = runCommand("/usr/bin/dpkg", {"-r", fixture.name}, 120.0);
    if (!must(removed.succeeded(), "dpkg -r: " + removed.err) ||
        !must(journey.goneForGood(entry), "the package is gone for good")) {
        return check.failures();
    }
    check(journey.offeredKeys() == std::vector<std::string>{entry}, "the answered AppImages are not named again");
    if (journey.window->root) journey.window->root->act(NotchOutcome::skip());
    journey.panelDown();
    check(journey.answerOf(sketch)->kind == LeftoversAnswerKind::actedOn, "Sketch's answer holds through the package");
    check(journey.answerOf(paint)->kind == LeftoversAnswerKind::wavedAway, "Paint's answer holds through the package");

    // Started again: the answers are read back, and nothing is offered.
    journey.harness.release();
    journey.makePanel();
    journey.service().startWatching();
    if (!must(journey.settled(), "the look after the restart settles")) return check.failures();
    const auto* sketchAfter = journey.answerOf(sketch);
    const auto* paintAfter = journey.answerOf(paint);
    check(sketchAfter && sketchAfter->kind == LeftoversAnswerKind::actedOn, "Sketch's answer is read back");
    check(paintAfter && paintAfter->kind == LeftoversAnswerKind::wavedAway, "Paint's answer is read back");
    const auto silence = journey.service().followUpDepartures();
    check(silence && silence->kind == DepartureSilence::Kind::alreadySpoken, "what was answered stays answered");
    QTest::qWait(50);
    check(!(journey.window->root && journey.window->root->announcement.asOffer()), "nothing answered is offered again");
    return check.failures();
}

TEST(LeftoversJourneyTest, AnsweredOffersStayAnsweredThroughOtherInstallsAndARestart) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    ASSERT_TRUE(test::endPoolThreadsBeforeTheFork()) << "work of an earlier test still runs";
    VANTRY_IN_PRIVATE_MOUNTS([&] { return answeredOffersThroughAnInstallAndARestart(scratch); });
}

}  // namespace
}  // namespace leftoversJourneyTest
}  // namespace vantry
