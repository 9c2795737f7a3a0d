#include "clean/CleanLedgerStore.h"
#include "disk/DiskServiceFixture.h"
#include "disk/services/DiskLeftovers.h"
#include "files/DeletionGuard.h"
#include "leftovers/LeftoversAnswerFigures.h"
#include "leftovers/LeftoversWording.h"
#include "leftovers/views/LeftoverRows.h"
#include "leftovers/views/LeftoversPage.h"
#include "support/ViewQueries.h"

#include <sys/stat.h>
#include <utime.h>

namespace vantry::test {
namespace diskServiceLeftoversTest {
namespace {

using namespace std::chrono;

// A disk service whose leftovers evidence comes from fakes over a fixture home.
class DiskServiceLeftovers : public DiskServiceFixture {
protected:
    DiskServiceLeftovers() {
        AppDefaults::store().remove(CleanLedgerStore::kKeepListKey);
        auto& p = parts().leftovers;
        p.appsFacts = [this] { return facts; };
        p.readRegisters = [this] { return registers; };
        p.orphanedReceipts = [this]() -> std::expected<std::set<std::string>, std::string> {
            if (receiptsFail) return std::unexpected(std::string("dpkg-query did not answer"));
            return receipts;
        };
        p.packageState = [this](const std::string& package) -> std::optional<DebianPackageState> {
            const auto found = packageStates.find(package);
            return found == packageStates.end() ? std::nullopt : std::optional(found->second);
        };
        p.loadedJobs = [this]() -> std::expected<LeftoverLiveness::LoadedJobs, std::string> { return jobs; };
        p.probeOpenFiles = [this](const std::vector<std::string>& prefixes) {
            probedPrefixes = prefixes;
            if (blockProbe) probeGate.wait();
            return open;
        };
        p.corpusPath = [] { return std::string(); };
        p.readsOtherAppData = [] { return true; };
        p.ledgers = ledgers;
        parts().reclaim = [this](const std::vector<std::string>& paths, const std::string& label, bool permanent,
                                 const std::vector<std::string>&, DisposalFunnel::Provenance) {
            reclaimed.push_back({paths, label, permanent});
            return reclaimAnswer;
        };
        registers.bundleIDs = {"org.example.installed"};
        registers.names = {"Installed"};
        registers.walkSucceeded = registers.indexTrustworthy = true;
        open.processesRead = 3;
    }

    // An old folder with one file, dated a year back so no grace period holds it.
    std::string oldFolder(const std::string& relative) {
        const std::string path = folder.write(home.substr(folder.path().size() + 1) + "/" + relative + "/data", "0123456789");
        const auto old = duration_cast<seconds>((system_clock::now() - days(365)).time_since_epoch()).count();
        const struct utimbuf times{static_cast<time_t>(old), static_cast<time_t>(old)};
        ::utime(path.c_str(), &times);
        ::utime(path.substr(0, path.rfind('/')).c_str(), &times);
        return path.substr(0, path.rfind('/'));
    }

    void lookAndWait() {
        make().scanLeftovers();
        ASSERT_TRUE(waitFor([&] { return !disk().leftoverScanning(); }));
    }

    const LeftoverItem* itemNamed(const std::string& name) {
        if (!disk().leftoverScan()) return nullptr;
        for (const auto& item : disk().leftoverScan()->items) {
            if (item.name == name) return &item;
        }
        return nullptr;
    }

    struct Reclaim {
        std::vector<std::string> paths;
        std::string label;
        bool permanent;
    };

    LeftoverAppsFacts facts;
    LeftoverRegisters registers;
    std::set<std::string> receipts;
    std::map<std::string, DebianPackageState> packageStates;
    bool receiptsFail = false;
    LeftoverLiveness::LoadedJobs jobs;
    LeftoverLiveness::OpenFiles open;
    std::vector<std::string> probedPrefixes;
    bool blockProbe = false;
    Gate probeGate;
    std::shared_ptr<CleanLedgerStore> ledgers =
        std::make_shared<CleanLedgerStore>(AppDefaults::storePointer(), [] { return std::int64_t(1) << 40; });
    std::vector<Reclaim> reclaimed;
    ReclaimOutcome reclaimAnswer{"", 0.5, true, ReclaimOutcome::Freed{}, {}, {}, {}};
};

TEST_F(DiskServiceLeftovers, AFinishedLookPublishesJudgedItemsAndProgress) {
    const auto hello = oldFolder(".config/hello");
    oldFolder(".config/Installed");
    oldFolder(".cache/com.gone.tool");
    receipts = {"hello"};
    facts.departed.push_back({"/apps/Gone.app", "Gone", "com.gone.tool", system_clock::now() - days(90)});

    std::vector<LeftoverScanProgress> seen;
    QObject::connect(&disk(), &DiskState::leftoversChanged, [&] {
        if (disk().leftoverProgress()) seen.push_back(*disk().leftoverProgress());
    });
    lookAndWait();

    EXPECT_TRUE(disk().leftoverScanned());
    EXPECT_FALSE(disk().leftoverProgress());
    EXPECT_EQ(disk().departedNames(), (std::vector<std::string>{"Gone"}));
    ASSERT_TRUE(disk().leftoverScan());
    const auto* found = itemNamed("hello");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->paths, (std::vector<std::string>{hello}));
    EXPECT_TRUE(std::holds_alternative<LeftoverProof::Receipt>(found->verdict.attributed()->proof.value));
    const auto* gone = itemNamed("com.gone.tool");
    ASSERT_TRUE(gone);
    EXPECT_TRUE(std::holds_alternative<LeftoverProof::Ledger>(gone->verdict.attributed()->proof.value));
    EXPECT_FALSE(itemNamed("Installed"));  // an installed app's folder is kept, so never listed
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (LeftoverScanProgress{0, 10, std::nullopt, 0}));
    EXPECT_TRUE(std::ranges::find(probedPrefixes, home + "/.config") != probedPrefixes.end());
}

// Looked for right after an app left: its fresh folder is listed as left
// alone until the grace period ends, and once the reader kept it, the page
// says it is held. Neither time does it say nothing was left behind.
TEST_F(DiskServiceLeftovers, ALookInsideTheGracePeriodListsWhatIsKeptAndNeverSaysNothingWasLeft) {
    ensureApp();
    const std::string fresh = folder.write(home.substr(folder.path().size() + 1) + "/.config/Gone/state", "0123456789");
    facts.departed.push_back({"/apps/Gone.app", "Gone", "com.gone.tool", system_clock::now() - minutes(2)});
    lookAndWait();
    const auto* kept = itemNamed("Gone");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->verdict.keptForNow());
    EXPECT_FALSE(kept->verdict.attributed()) << "left alone, so never offered";
    EXPECT_GT(*kept->verdict.keptForNow()->until, system_clock::now() + days(29));

    LeftoversPage page(LeftoversPageContext{&disk(), nullptr, {}, {}, {}, home});
    page.resize(900, 700);
    page.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.keptForNowList());
    const QStringList texts = shownTexts(&page);
    EXPECT_TRUE(texts.contains(QString::fromUtf8(LeftoversWording::keptForNowHeading))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(std::ranges::any_of(texts, [](const QString& t) { return t.startsWith("Left alone for now, until "); }))
        << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains(QString::fromUtf8(LeftoversWording::nothingLeft)));

    // The reader keeps it: the look no longer lists it, and the page says it is held.
    ledgers->keep({fresh.substr(0, fresh.rfind('/'))});
    facts.held = {"Gone"};
    lookAndWait();
    EXPECT_TRUE(disk().leftoverScan()->items.empty());
    const auto state = page.pageState();
    ASSERT_TRUE(std::holds_alternative<LeftoverPageState::Held>(state.value));
    QCoreApplication::processEvents();
    const QStringList heldTexts = shownTexts(&page);
    EXPECT_FALSE(heldTexts.contains(QString::fromUtf8(LeftoversWording::nothingLeft))) << heldTexts.join(" | ").toStdString();
    EXPECT_TRUE(std::ranges::any_of(heldTexts, [](const QString& t) { return t.contains("What Gone left is held"); }))
        << heldTexts.join(" | ").toStdString();

    // Nothing held and nothing found: only then is nothing left behind said.
    facts.held.clear();
    lookAndWait();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownTexts(&page).contains(QString::fromUtf8(LeftoversWording::nothingLeft)));
}

TEST_F(DiskServiceLeftovers, FailedEvidenceIsNeverProofOfAbsence) {
    oldFolder(".config/hello");
    oldFolder(".config/com.gone.tool");
    receipts = {"hello"};
    receiptsFail = true;
    lookAndWait();
    ASSERT_TRUE(disk().leftoverScan());
    EXPECT_FALSE(itemNamed("hello") && itemNamed("hello")->verdict.attributed() &&
                 itemNamed("hello")->verdict.attributed()->proof.isFirm());

    // A probe that read no process at all leaves nothing to judge with.
    open.processesRead = 0;
    disk().setLeftoverScanned(false);
    lookAndWait();
    ASSERT_TRUE(disk().leftoverScan());
    EXPECT_FALSE(disk().leftoverScan()->identitySetsUsable);
    EXPECT_TRUE(disk().leftoverScan()->items.empty());
    EXPECT_TRUE(std::holds_alternative<LeftoverPageState::Unavailable>(
        LeftoverPageState::derive(false, true, disk().leftoverScan(), disk().departedNames()).value));

    // Registers that did not both answer make the sets unusable too.
    open.processesRead = 2;
    registers.indexTrustworthy = false;
    lookAndWait();
    EXPECT_FALSE(disk().leftoverScan()->identitySetsUsable);
}

TEST_F(DiskServiceLeftovers, AStoppedLookPublishesNothingAndKeepsTheHeldScan) {
    oldFolder(".config/hello");
    receipts = {"hello"};
    lookAndWait();
    const auto held = disk().leftoverScan();
    ASSERT_TRUE(held);

    blockProbe = true;
    make().scanLeftovers();
    EXPECT_TRUE(disk().leftoverScanning());
    make().scanLeftovers();  // a second ask while one runs does nothing
    make().cancelLeftoverScan();
    probeGate.open();
    ASSERT_TRUE(waitFor([&] { return !disk().leftoverScanning(); }));
    EXPECT_EQ(disk().leftoverScan(), held);
    EXPECT_FALSE(disk().leftoverProgress());
}

TEST_F(DiskServiceLeftovers, KeepingGoesToTheKeepListAndLaterLooksLeaveItOut) {
    const auto hello = oldFolder(".config/hello");
    receipts = {"hello"};
    lookAndWait();
    const auto* found = itemNamed("hello");
    ASSERT_TRUE(found);
    LeftoverItem item = *found;
    item.paths = {hello + "/", "relative/path"};
    make().keepLeftover(item);
    EXPECT_FALSE(itemNamed("hello"));
    EXPECT_EQ(ledgers->keepList().paths, (std::set<std::string>{hello}));

    lookAndWait();
    EXPECT_FALSE(itemNamed("hello"));
}

// Keep on a departed app's leftover is the reader's answer about that app,
// told to the apps service once; a folder with no departed owner answers nothing.
TEST_F(DiskServiceLeftovers, KeepingADepartedAppsLeftoverAnswersForThatApp) {
    std::vector<std::string> answered;
    parts().leftovers.answerKept = [&](const std::string& key) { answered.push_back(key); };
    oldFolder(".config/hello");
    oldFolder(".cache/com.gone.tool");
    receipts = {"hello"};
    facts.departed.push_back({"/apps/Gone.app", "Gone", "com.gone.tool", system_clock::now() - days(90)});
    lookAndWait();
    ASSERT_TRUE(itemNamed("hello") && itemNamed("com.gone.tool"));
    make().keepLeftover(*itemNamed("hello"));
    EXPECT_TRUE(answered.empty());
    make().keepLeftover(*itemNamed("com.gone.tool"));
    EXPECT_EQ(answered, std::vector<std::string>{"/apps/Gone.app"});
}

TEST_F(DiskServiceLeftovers, LookingInsideListsOnce) {
    const auto hello = oldFolder(".config/hello");
    receipts = {"hello"};
    lookAndWait();
    const LeftoverItem item = *itemNamed("hello");
    make().lookInsideLeftover(item);
    ASSERT_TRUE(waitFor([&] { return disk().leftoverInside().contains(item.id); }));
    ASSERT_EQ(disk().leftoverInside().at(item.id).size(), 1u);
    EXPECT_EQ(disk().leftoverInside().at(item.id)[0].name, "data");
    EXPECT_EQ(disk().leftoverInsideUnreachable().at(item.id), 0);

    folder.write(hello.substr(folder.path().size() + 1) + "/more", "x");
    make().lookInsideLeftover(item);
    settle();
    EXPECT_EQ(disk().leftoverInside().at(item.id).size(), 1u);  // the stored listing stays

    LeftoverItem none = item;
    none.id = "no-paths";
    none.paths.clear();
    make().lookInsideLeftover(none);
    ASSERT_TRUE(waitFor([&] { return disk().leftoverInside().contains("no-paths"); }));
    EXPECT_TRUE(disk().leftoverInside().at("no-paths").empty());
}

TEST_F(DiskServiceLeftovers, OnlyAttributedItemsAreRemovedAndTheToastSaysHow) {
    const auto hello = oldFolder(".config/hello");
    receipts = {"hello"};
    registers.names.insert("Sketchpad");
    lookAndWait();
    LeftoverScan scan = *disk().leftoverScan();
    LeftoverItem unknown;
    unknown.id = unknown.name = home + "/.config/mystery";
    unknown.paths = {unknown.id};
    unknown.verdict = {LeftoverVerdict::Unknown{}};
    scan.items.push_back(unknown);
    disk().setLeftoverScan(scan);

    make().disposeLeftovers({unknown.id});
    settle();
    EXPECT_TRUE(reclaimed.empty());

    make().disposeLeftovers({unknown.id, hello});
    ASSERT_TRUE(waitFor([&] { return !reclaimed.empty() && !itemNamed("hello"); }));
    ASSERT_EQ(reclaimed.size(), 1u);
    EXPECT_EQ(reclaimed[0].paths, (std::vector<std::string>{hello}));
    EXPECT_EQ(reclaimed[0].label, "hello (leftovers)");
    EXPECT_FALSE(reclaimed[0].permanent);
    EXPECT_TRUE(itemNamed(unknown.id));
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().text, "Moved " + formatSizeGB(0.5) + " to the Trash");

    // A failed reclaim shows its own sentence and leaves the page alone.
    disk().setLeftoverScan(scan);
    reclaimAnswer.status = ReclaimOutcome::Failed{"Could not remove hello."};
    make().disposeLeftovers({hello});
    ASSERT_TRUE(waitFor([&] { return reclaimed.size() == 2; }));
    settle();
    EXPECT_TRUE(itemNamed("hello"));
    EXPECT_EQ(toasts.back().text, "Could not remove hello.");
    EXPECT_EQ(toasts.back().style, ToastStyle::error);
}

}  // namespace
}  // namespace diskServiceLeftoversTest
}  // namespace vantry::test

namespace vantry::test {
namespace diskServiceLeftoversTest {
namespace {

// What the desktop keeps in the data, configuration and state homes, and the
// user's flatpak installation, is never looked at as a leftover, so never
// "left alone" either; the guard keeps each folder where it is.
TEST_F(DiskServiceLeftovers, TheDesktopsOwnFoldersAreNeverSurveyed) {
    const std::vector<std::string> standard = {
        ".local/share/applications", ".local/share/icons",   ".local/share/mime",     ".local/share/fonts",
        ".local/share/Trash",        ".local/share/keyrings", ".local/share/gnome-shell", ".local/share/flatpak",
        ".config/autostart",         ".config/systemd",      ".config/dconf",         ".config/gtk-3.0",
        ".local/state/gnome-shell"};
    std::vector<std::string> made;
    for (const auto& relative : standard) made.push_back(oldFolder(relative));
    const auto hello = oldFolder(".config/hello");
    receipts = {"hello"};
    lookAndWait();
    ASSERT_TRUE(disk().leftoverScan());
    ASSERT_TRUE(itemNamed("hello")) << "the look ran over the same homes";
    for (const auto& item : disk().leftoverScan()->items) {
        for (const auto& path : item.paths) {
            for (const auto& folder : made) {
                EXPECT_FALSE(path == folder || path.starts_with(folder + "/")) << path << " was surveyed";
            }
        }
    }
    const auto lists = DeletionGuard::Lists::build(places);
    for (const auto& folder : made) {
        const bool expected = std::ranges::find(lists.expectedFolders, folder) != lists.expectedFolders.end();
        const bool guarded = std::ranges::find(lists.alwaysProtected, folder) != lists.alwaysProtected.end();
        EXPECT_TRUE(expected || guarded) << folder << " may be removed as a whole";
    }
    EXPECT_NE(std::ranges::find(lists.alwaysProtected, home + "/.local/share/flatpak"), lists.alwaysProtected.end())
        << "the flatpak installation is protected wholly";
}

// A browser profile, mail and a wallet the look meets are shown kept with
// the guard's own reason, even when a receipt names their package as gone,
// and nothing asked of them is ever removed; one an installed app still
// uses is kept by the judge, so not shown at all.
TEST_F(DiskServiceLeftovers, WhatTheGuardProtectsIsShownKeptWithItsReasonAndNeverOffered) {
    struct Case {
        std::string relative;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {".config/google-chrome", "It's google-chrome, which Vantry never removes"},
        {".config/evolution", "It's evolution, which Vantry never removes"},
        {".local/share/kwalletd", "It's kwalletd, which Vantry never removes"},
    };
    for (const auto& c : cases) oldFolder(c.relative);
    oldFolder(".config/chromium");
    registers.names.insert("chromium");
    const auto hello = oldFolder(".config/hello");
    receipts = {"hello", "google-chrome", "evolution", "kwalletd", "chromium"};
    lookAndWait();
    EXPECT_FALSE(itemNamed("chromium")) << "an installed browser's profile is listed";
    ASSERT_TRUE(itemNamed("hello"));
    std::set<std::string> asked{hello};
    for (const auto& c : cases) {
        const std::string name = c.relative.substr(c.relative.rfind('/') + 1);
        const auto* item = itemNamed(name);
        ASSERT_TRUE(item) << c.relative << " is not shown";
        EXPECT_EQ(item->verdict.veto(), LeftoverVeto::keptByGuard) << c.relative;
        EXPECT_EQ(LeftoversAnswerWording::reportedReason(item->verdict), c.reason);
        EXPECT_EQ(item->proofClass(), 2) << c.relative << " is offered";
        asked.insert(item->id);
    }
    make().disposeLeftovers(asked);
    ASSERT_TRUE(waitFor([&] { return !reclaimed.empty(); }));
    EXPECT_EQ(reclaimed[0].paths, (std::vector<std::string>{hello}));
}

}  // namespace
}  // namespace diskServiceLeftoversTest
}  // namespace vantry::test
