#include "apps/views/AppIconArtwork.h"
#include "apps/views/FootprintBlindSpotBanner.h"
#include "apps/views/FootprintBreakdownList.h"
#include "apps/views/FootprintFileRow.h"
#include "apps/views/RememberedAppIcon.h"
#include "files/views/FileTreeGutter.h"
#include "files/views/FileTreeRow.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/services/IconCaches.h"
#include "ui/views/Checkbox.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace footprintViewsTest {
namespace {

using Evidence = AttributionEvidence;

AttributedPath attributed(std::string path, std::int64_t bytes, Evidence evidence, std::string domain,
                          bool privileged = false) {
    return {std::move(path), bytes, evidence, confidence(evidence), "", std::move(domain), privileged};
}

// An app with firm, weak and root-owned pieces.
FootprintBreakdownList::Inputs sketchInputs() {
    FootprintBreakdownList::Inputs inputs{
        InstalledApp("/opt/Sketch.desktop", "Sketch", "/opt/Sketch.desktop", "org.acme.Sketch", "1", 5000, 0, {},
                     std::nullopt, std::nullopt, false, false, "", false, std::nullopt),
        {}, false, true, {"Launch Daemon"}};
    inputs.footprint.bundlePath = "/opt/Sketch.desktop";
    inputs.footprint.paths = {
        attributed("/h/.var/app/org.acme.Sketch", 9000, Evidence::containerMetadata, "Container"),
        attributed("/h/.config/sketch", 100, Evidence::appPrivateName, "Application Support"),
        attributed("/h/.cache/sketch", 700, Evidence::normalizedName, "Cache"),
        attributed("/h/.cache/sketch-thumbs", 800, Evidence::normalizedName, "Cache"),
        attributed("/var/cache/sketch", 50, Evidence::bundleIDAnchored, "Cache (system)", true),
        attributed("/etc/systemd/system/sketch.service", 10, Evidence::normalizedName, "Launch Daemon", true),
    };
    return inputs;
}

struct ListHarness {
    explicit ListHarness(FootprintBreakdownList::Inputs inputs = sketchInputs()) {
        test::ensureApp();
        selection = FootprintBreakdown(inputs.app.bundlePath, inputs.app.appBytes, inputs.footprint,
                                       inputs.helperAvailable, inputs.outOfReachDomains)
                        .initialSelection();
        list = std::make_unique<FootprintBreakdownList>(std::move(inputs), Binding<std::set<std::string>>::to(selection));
        list->resize(640, 900);
        list->show();
    }
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::set<std::string> selection;
    std::unique_ptr<FootprintBreakdownList> list;
};

TEST(FootprintBreakdownListTest, SectionsStartTickedAndGroupsByCategory) {
    ListHarness harness;
    auto& list = *harness.list;
    EXPECT_EQ(harness.selection,
              (std::set<std::string>{"/opt/Sketch.desktop", "/h/.var/app/org.acme.Sketch", "/h/.config/sketch"}));
    EXPECT_EQ(list.autoCheckbox()->state(), CheckState::on);
    EXPECT_EQ(list.reviewCheckbox()->state(), CheckState::off);
    EXPECT_EQ(list.autoCountLine()->text(), FootprintBreakdownList::countLine(3, 14100));
    EXPECT_EQ(list.reviewCountLine()->text(), FootprintBreakdownList::countLine(4, 1560));

    std::vector<std::string> order;
    for (auto* row : list.rows()) order.push_back(row->item().path);
    EXPECT_EQ(order, (std::vector<std::string>{"/h/.var/app/org.acme.Sketch", "/opt/Sketch.desktop", "/h/.config/sketch",
                                               "/h/.cache/sketch-thumbs", "/h/.cache/sketch",
                                               "/etc/systemd/system/sketch.service", "/var/cache/sketch"}));
    // A root-owned row is never ticked for the user, whatever its evidence.
    EXPECT_FALSE(list.rowFor("/var/cache/sketch")->item().autoActs);
    EXPECT_NE(list.groupCheckbox(FootprintCategory::caches), nullptr);
    EXPECT_NE(list.groupCheckbox(FootprintCategory::launchDaemon), nullptr);
    EXPECT_NE(list.groupCheckbox(FootprintCategory::system), nullptr);
    // The out-of-reach daemon is all its group has: nothing to tick there.
    EXPECT_TRUE(list.groupCheckbox(FootprintCategory::launchDaemon)->isLocked());
    EXPECT_EQ(list.groupCheckbox(FootprintCategory::launchDaemon)->state(), CheckState::off);
}

TEST(FootprintBreakdownListTest, CheckboxesTickTheirRemovableRowsAsOne) {
    ListHarness harness;
    auto& list = harness.list;
    // A row: the auto section goes mixed.
    harness.click(list->rowFor("/h/.config/sketch")->treeRow()->checkbox());
    EXPECT_FALSE(harness.selection.contains("/h/.config/sketch"));
    EXPECT_EQ(list->autoCheckbox()->state(), CheckState::mixed);
    // Mixed goes to on first, then off, touching only its own rows.
    harness.selection.insert("/elsewhere");
    harness.click(list->autoCheckbox());
    EXPECT_EQ(list->autoCheckbox()->state(), CheckState::on);
    harness.click(list->autoCheckbox());
    EXPECT_EQ(list->autoCheckbox()->state(), CheckState::off);
    EXPECT_EQ(harness.selection, (std::set<std::string>{"/elsewhere"}));

    // The review section ticks everything that can be ticked, never the locked daemon.
    harness.click(list->reviewCheckbox());
    EXPECT_EQ(list->reviewCheckbox()->state(), CheckState::on);
    EXPECT_EQ(harness.selection, (std::set<std::string>{"/elsewhere", "/h/.cache/sketch", "/h/.cache/sketch-thumbs",
                                                        "/var/cache/sketch"}));
    harness.click(list->groupCheckbox(FootprintCategory::caches));
    EXPECT_EQ(list->groupCheckbox(FootprintCategory::caches)->state(), CheckState::off);
    EXPECT_EQ(list->reviewCheckbox()->state(), CheckState::mixed);
}

TEST(FootprintBreakdownListTest, SearchKeepsPathsAndCategoryTitles) {
    ListHarness harness;
    auto& list = harness.list;
    list->setQuery("  \tTEMPORARY ");  // the title of the caches
    EXPECT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(list->autoCountLine()->text(), FootprintBreakdownList::countLine(0, 0));
    EXPECT_TRUE(list->autoCheckbox()->isLocked());
    EXPECT_EQ(list->autoCheckbox()->state(), CheckState::off);
    ASSERT_NE(list->reviewSection(), nullptr);

    list->setQuery("ORG.ACME");
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->rows()[0]->item().path, "/h/.var/app/org.acme.Sketch");
    EXPECT_EQ(list->reviewSection(), nullptr);

    list->setQuery("nothing like it");
    EXPECT_TRUE(list->rows().empty());
    EXPECT_EQ(list->autoCountLine()->text(), FootprintBreakdownList::countLine(0, 0));
    EXPECT_EQ(list->reviewSection(), nullptr);

    list->setQuery(" \t ");
    EXPECT_EQ(list->rows().size(), 7u);
}

TEST(FootprintBreakdownListTest, CollapsingHidesRowsButKeepsTheGroup) {
    ListHarness harness;
    auto& list = harness.list;
    harness.click(list->groupChevron(FootprintCategory::caches));
    EXPECT_TRUE(list->collapsed().contains(FootprintCategory::caches));
    EXPECT_EQ(list->rowFor("/h/.cache/sketch"), nullptr);
    EXPECT_EQ(list->rows().size(), 5u);
    harness.click(list->groupCheckbox(FootprintCategory::caches));
    EXPECT_TRUE(harness.selection.contains("/h/.cache/sketch"));
    harness.click(list->groupChevron(FootprintCategory::caches));
    EXPECT_EQ(list->rows().size(), 7u);
    // Rows of a group hang from a branch; its last row closes it.
    EXPECT_FALSE(list->rowFor("/h/.cache/sketch-thumbs")->gutter()->isLast());
    EXPECT_TRUE(list->rowFor("/h/.cache/sketch")->gutter()->isLast());
    EXPECT_EQ(list->rowFor("/h/.config/sketch")->gutter(), nullptr);
}

TEST(FootprintFileRowTest, RootOwnedRowsAreLockedOrBadged) {
    test::ensureApp();
    struct Case {
        const char* what;
        bool privileged;
        bool helper;
        bool outOfReach;
        bool enabled;
        const char* help;
        bool badge;
    } cases[] = {
        {"the user's own", false, false, false, true, nullptr, false},
        {"root-owned, out of reach", true, true, true, false, FootprintFileRow::kOutOfReachHelp, true},
        {"root-owned, out of reach, no helper", true, false, true, false, FootprintFileRow::kOutOfReachHelp, true},
        {"root-owned, helper there", true, true, false, true, nullptr, true},
        {"root-owned, no helper", true, false, false, false, FootprintFileRow::kHelperOffHelp, true},
        {"out of reach but the user's own", false, false, true, true, nullptr, false},
    };
    for (const auto& c : cases) {
        FootprintBreakdownItem item{"/x", 1, FootprintCategory::caches, false, c.privileged,
                                    Evidence::normalizedName, c.helper, c.outOfReach};
        FootprintFileRow row(item, 0, false, false, [] {});
        EXPECT_EQ(row.treeRow()->item().enabled, c.enabled) << c.what;
        EXPECT_EQ(row.treeRow()->checkbox()->isLocked(), !c.enabled) << c.what;
        EXPECT_EQ(row.treeRow()->item().lockedHelp, c.help ? std::optional(QString(c.help)) : std::nullopt) << c.what;
        EXPECT_EQ(row.treeRow()->item().badge.has_value(), c.badge) << c.what;
        EXPECT_EQ(row.treeRow()->item().title, "Temporary files") << c.what;
        EXPECT_EQ(row.gutter(), nullptr) << c.what;
    }
}

TEST(FootprintFileRowTest, RevealAndCopyGoThroughTheDiskService) {
    test::ensureApp();
    FootprintBreakdownItem item{"/h/.cache/sketch", 1, FootprintCategory::caches, false, false, Evidence::normalizedName,
                                false, false};
    {
        FootprintFileRow row(item, 1, true, false, [] {});
        row.treeRow()->doAccessibleAction(QStringLiteral("Show in Files"));  // no services: nothing happens
        row.treeRow()->doAccessibleAction(QStringLiteral("Copy Path"));
    }
    std::vector<std::string> calls;
    test::FakeDiskService disk(calls);
    AppServices services;
    services.disk = &disk;
    services.fileActions = &disk;
    QWidget page;
    KitEnvironment::setOverrides(&page, EnvironmentOverrides{.services = &services});
    auto* row = new FootprintFileRow(item, 1, true, false, [] {}, &page);
    row->treeRow()->doAccessibleAction(QStringLiteral("Show in Files"));
    row->treeRow()->doAccessibleAction(QStringLiteral("Copy Path"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "disk.revealInFinder /h/.cache/sketch");
    EXPECT_TRUE(calls[1].starts_with("disk.copyToPasteboard ")) << calls[1];
    EXPECT_TRUE(calls[1].ends_with("/.cache/sketch")) << calls[1];
}

TEST(FootprintBlindSpotBannerTest, NamesTheFirstThreePlaces) {
    test::ensureApp();
    EXPECT_EQ(FootprintBlindSpotBanner::messageFor({"~/a", "~/b", "~/c", "~/d", "~/e"}),
              QStringLiteral("Vantry couldn't read ~/a, ~/b, ~/c, so whatever is in there is not counted here."));
    EXPECT_EQ(FootprintBlindSpotBanner::messageFor({"/var/log/x"}),
              QStringLiteral("Vantry couldn't read /var/log/x, so whatever is in there is not counted here."));
    FootprintBlindSpotBanner banner({"~/a"});
    EXPECT_EQ(banner.title()->text(), QStringLiteral("These totals may be low"));
}

std::string pngOf(QColor color) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

QColor centreOf(const QIcon& icon) { return icon.pixmap(8, 8).toImage().pixelColor(4, 4); }

TEST(RememberedAppIconTest, RememberedIconsOutliveTheirApps) {
    test::ensureApp();
    test::TempFolder temp;
    const std::string installed = temp.write("Here.desktop", "[Desktop Entry]\nType=Application\nName=Here\n");
    const std::string removed = temp / "Gone.desktop";
    AppIconArtwork artwork;

    // Nothing remembered: a live icon where something is, else the symbol.
    EXPECT_EQ(RememberedAppIcon(installed, 32, "app").shown(), RememberedAppIcon::Shown::live);
    EXPECT_EQ(RememberedAppIcon(removed, 32, "app").shown(), RememberedAppIcon::Shown::symbol);
    EXPECT_EQ(RememberedAppIcon(std::nullopt, 32, "app").shown(), RememberedAppIcon::Shown::symbol);

    // The removed app's path without a remembered icon: the generic one, cached.
    const QIcon generic = AppIconArtwork::icon(removed);
    EXPECT_TRUE(sharedIconCache().value(removed).has_value());

    artwork.rememberIconPNG(pngOf(Qt::red), removed);
    artwork.rememberIconPNG(pngOf(Qt::blue), removed);  // the first stays
    ASSERT_TRUE(AppIconArtwork::rememberedIcon(removed));
    EXPECT_EQ(centreOf(*AppIconArtwork::rememberedIcon(removed)), QColor(Qt::red));
    EXPECT_EQ(centreOf(AppIconArtwork::icon(removed)), QColor(Qt::red));
    EXPECT_EQ(RememberedAppIcon(removed, 32, "app").shown(), RememberedAppIcon::Shown::remembered);

    // An installed app's icon never comes from the remembered ones, though
    // the remembered one wins in the view.
    artwork.rememberIconPNG(pngOf(Qt::green), installed);
    EXPECT_NE(centreOf(AppIconArtwork::icon(installed)), QColor(Qt::green));
    EXPECT_EQ(RememberedAppIcon(installed, 32, "app").shown(), RememberedAppIcon::Shown::remembered);

    // A PNG that does not decode gives nothing, every time it is asked.
    artwork.rememberIconPNG("not a png", temp / "Broken.desktop");
    EXPECT_FALSE(AppIconArtwork::rememberedIcon(temp / "Broken.desktop"));
    EXPECT_FALSE(AppIconArtwork::rememberedIcon(temp / "Broken.desktop"));
    EXPECT_TRUE(rememberedIconDataCache().value(temp / "Broken.desktop").has_value());

    // The ledger's PNG of an app: 256 pixels square.
    auto png = artwork.makeIconPNG(installed);
    ASSERT_TRUE(png);
    QImage made;
    ASSERT_TRUE(made.loadFromData(QByteArray::fromStdString(*png), "PNG"));
    EXPECT_EQ(made.size(), QSize(256, 256));
}

TEST(RememberedAppIconTest, AnIdentifierWithoutAnAppIsAskedOnce) {
    // From the process's cache empty: an earlier run of this test asked for the same identifiers.
    applicationURLCache().clear();
    int asked = 0;
    auto lookup = [&](std::string_view id) -> std::optional<std::string> {
        ++asked;
        if (id == "org.example.Here") return "/usr/share/applications/org.example.Here.desktop";
        return std::nullopt;
    };
    EXPECT_EQ(cachedApplicationURL("org.example.Nowhere", lookup), std::nullopt);
    EXPECT_EQ(cachedApplicationURL("org.example.Nowhere", lookup), std::nullopt);
    EXPECT_EQ(cachedApplicationURL("org.example.Here", lookup), "/usr/share/applications/org.example.Here.desktop");
    EXPECT_EQ(cachedApplicationURL("org.example.Here", lookup), "/usr/share/applications/org.example.Here.desktop");
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace footprintViewsTest
}  // namespace vantry
