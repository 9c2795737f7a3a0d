// A person's road through leftovers offers, with real files and the real
// folder watch: two AppImages deleted, one offer acted on in part, the other
// waved away on the panel, then a Debian package installed and removed, and
// Vantry started again. Each answer holds; nothing answered is offered again.
#include "notch/LeftoversJourneyFixture.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace leftoversJourneyTest {
namespace {

namespace fs = std::filesystem;

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class LeftoversJourneyTest : public ::testing::Test, public test::LeftoversJourney {
protected:
    // It installs a package of its own on the way.
    LeftoversJourneyTest() : LeftoversJourney("/usr/share", test::PackageSystemTurn::Kind::installs) {}
    ~LeftoversJourneyTest() override {
        harness.release();
        if (installedPackage) run("dpkg", {"--purge", QString::fromStdString(package)});
    }
    void remove(const std::vector<std::string>& paths) {
        for (const auto& path : paths) fs::remove(path);
    }

    std::string package = "vantry-journey-" + std::to_string(::getpid());
    bool installedPackage = false;
};

TEST_F(LeftoversJourneyTest, AnsweredOffersStayAnsweredThroughOtherInstallsAndARestart) {
    const std::string sketch = appImage("Sketch");
    const std::string paint = appImage("Paint");
    service().startWatching();
    ASSERT_TRUE(settled());
    for (const auto& key : {sketch, paint}) {
        const auto records = ledger->records();
        ASSERT_TRUE(std::ranges::any_of(records, [&](const AppLedgerRecord& r) { return r.bundlePath == key; }))
            << key << " is written down before it can go";
    }

    // Sketch goes: the panel offers it, and one of its two folders is moved.
    remove({sketch, home + "/Applications/Sketch.AppImage"});
    ASSERT_TRUE(goneForGood(sketch));
    ASSERT_EQ(offeredKeys(), std::vector<std::string>{sketch});
    const auto* offer = panelOffer();
    const std::string moved = offer->offer.subjects[0].items[0].path;
    window->root->commit(NotchLeftoversCommit{{sketch}, {{sketch, {moved}}}, offer->offer.subjects[0].items[0].sizeBytes});
    ASSERT_TRUE(harness.waitFor([&] { return answerOf(sketch) && answerOf(sketch)->kind == LeftoversAnswerKind::actedOn; }));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_GT(answerOf(sketch)->bytesMoved, 0);
    panelDown();

    // Paint goes: its offer names Paint alone, priced from what is on disk, and is waved away.
    remove({paint, home + "/Applications/Paint.AppImage"});
    ASSERT_TRUE(goneForGood(paint));
    ASSERT_EQ(offeredKeys(), std::vector<std::string>{paint});
    window->root->act(NotchOutcome::skip());
    ASSERT_NE(answerOf(paint), nullptr);
    EXPECT_EQ(answerOf(paint)->kind, LeftoversAnswerKind::wavedAway);
    panelDown();

    // A Debian package comes and goes: only it may be spoken of.
    if (::geteuid() != 0 || !fs::exists("/usr/bin/dpkg-deb")) {
        std::printf("skipping the Debian package: installing one needs root and dpkg-deb\n");
    } else {
        const std::string root = temp / "deb";
        const std::string desktopID = package + ".desktop";
        writeFile(root + "/DEBIAN/control", "Package: " + package +
                                                "\nVersion: 1.0\nArchitecture: all\nMaintainer: Vantry Tests <t@example.org>\n"
                                                "Description: a package a test installs and removes\n");
        writeFile(root + "/usr/share/applications/" + desktopID,
                  "[Desktop Entry]\nType=Application\nName=Journey\nExec=/bin/true\n");
        ASSERT_TRUE(run("dpkg-deb", {"--build", QString::fromStdString(root), QString::fromStdString(temp / "p.deb")}));
        ASSERT_TRUE(run("dpkg", {"-i", QString::fromStdString(temp / "p.deb")}));
        installedPackage = true;
        const std::string entry = "/usr/share/applications/" + desktopID;
        writeFile(home + "/.config/" + package + "/state", std::string(4096, 'j'));
        ASSERT_TRUE(harness.waitFor([&] {
            const auto records = ledger->records();
            return std::ranges::any_of(records, [&](const AppLedgerRecord& r) { return r.bundlePath == entry; });
        })) << "the watch saw the package's entry arrive";
        ASSERT_TRUE(settled());
        ASSERT_TRUE(run("dpkg", {"-r", QString::fromStdString(package)}));
        ASSERT_TRUE(goneForGood(entry));
        const auto keys = offeredKeys();
        EXPECT_EQ(keys, std::vector<std::string>{entry}) << "the answered AppImages are not named again";
        window->root->act(NotchOutcome::skip());
        panelDown();
    }
    EXPECT_EQ(answerOf(sketch)->kind, LeftoversAnswerKind::actedOn);
    EXPECT_EQ(answerOf(paint)->kind, LeftoversAnswerKind::wavedAway);

    // Started again: the answers are read back, and nothing is offered.
    harness.release();
    makePanel();
    service().startWatching();
    ASSERT_TRUE(settled());
    EXPECT_EQ(answerOf(sketch)->kind, LeftoversAnswerKind::actedOn);
    EXPECT_EQ(answerOf(paint)->kind, LeftoversAnswerKind::wavedAway);
    const auto silence = service().followUpDepartures();
    ASSERT_TRUE(silence);
    EXPECT_EQ(silence->kind, DepartureSilence::Kind::alreadySpoken);
    QTest::qWait(50);
    EXPECT_FALSE(window->root && window->root->announcement.asOffer()) << "nothing answered is offered again";
}

}  // namespace
}  // namespace leftoversJourneyTest
}  // namespace vantry
