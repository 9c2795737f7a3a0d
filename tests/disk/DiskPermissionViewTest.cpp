#include "disk/services/DiskScanState.h"
#include "disk/views/DiskGroupHeader.h"
#include "disk/views/DiskPermissionView.h"
#include "disk/views/DiskSectionView.h"
#include "model/services/AppServices.h"
#include "platform/Places.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QApplication>
#include "disk/views/DiskCategoryIcon.h"

#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace diskPermissionViewTest {
namespace {

// A home under "<root>/Users/ada" whose folder of homes is the fixture's.
struct PermissionHome {
    test::TempFolder root;
    std::string home = root.mkdir("Users/ada");
    Places places = [this] {
        Places::Sources sources;
        sources.home = home;
        sources.systemRoot = root.path();
        sources.mountTableRoot = root.path();
        sources.uid = ::getuid();
        return Places(sources);
    }();
};

ProtectedFolder folder(std::string title, std::optional<std::int64_t> bytes,
                       ProtectedFolderGrant grant = ProtectedFolderGrant::app, bool offLimits = false) {
    return ProtectedFolder{DiskCategoryID::documents, title,      "/h/" + title, grant, "About " + title + ".",
                           bytes,                     bytes.has_value(), offLimits};
}

QStringList textsUnder(const QWidget* root) {
    QStringList texts;
    for (const KitText* text : root->findChildren<KitText*>()) texts << text->text();
    return texts;
}

TEST(DiskPermissionViewTest, TheFirstFrameChecksAndTheSurveyFillsTheRows) {
    test::ensureApp();
    PermissionHome fixture;
    fixture.root.write("Users/ada/Documents/a.txt", std::string(20'000, 'a'));
    fixture.root.mkdir("Users/ada/Desktop");
    fixture.root.mkdir("Users/bob");
    DiskPermissionView view(fixture.places, {});
    EXPECT_TRUE(view.probing());
    EXPECT_EQ(view.listHeader()->statText()->text(), "Checking\u2026");
    EXPECT_EQ(view.readout()->value(), "0");
    EXPECT_EQ(view.readout()->unit(), "folders");
    EXPECT_TRUE(view.rows().isEmpty());
    EXPECT_EQ(view.measuredLine(), nullptr);

    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.probing(); }, 20'000));
    // Desktop (nothing in it to size), Documents (sized), other homes (never opened).
    ASSERT_EQ(view.folders().size(), 3u);
    EXPECT_EQ(view.rows().size(), 3);
    EXPECT_EQ(view.readout()->value(), "2");
    EXPECT_EQ(view.listHeader()->statText()->text(), "3 locations");
    ASSERT_NE(view.measuredLine(), nullptr);
    EXPECT_TRUE(view.measuredLine()->text().endsWith(" measured elsewhere on this disk."));
    // Only the row of other homes has its icon faded.
    int faded = 0;
    for (QWidget* row : view.rows()) {
        for (DiskCategoryIcon* icon : row->findChildren<DiskCategoryIcon*>()) {
            if (icon->opacity() < 1) {
                EXPECT_DOUBLE_EQ(icon->opacity(), 0.45);
                EXPECT_TRUE(row->property("offLimits").toBool());
                ++faded;
            }
        }
    }
    EXPECT_EQ(faded, 1);

    // Shown again later, it surveys again; while it stays shown it does not.
    view.applySurvey({});
    EXPECT_TRUE(view.rows().isEmpty());
    QTest::qWait(50);
    EXPECT_TRUE(view.rows().isEmpty());
    view.hide();
    view.show();
    EXPECT_TRUE(view.probing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.probing(); }, 20'000));
    EXPECT_EQ(view.rows().size(), 3);
}

TEST(DiskPermissionViewTest, ReadoutUnitsRowsAndTheMeasuredLineFollowTheSurvey) {
    test::ensureApp();
    PermissionHome fixture;
    struct Case {
        std::vector<ProtectedFolder> folders;
        QString value;
        QString unit;
        QString stat;
        bool measuredLine;
    };
    const std::vector<Case> cases{
        {{}, "0", "folders", "0 locations", false},
        {{folder("Desktop", std::nullopt)}, "1", "folder", "1 location", false},
        {{folder("Desktop", std::nullopt), folder("Mail", std::nullopt)}, "2", "folders", "2 locations", false},
        {{folder("Messages", 1'500'000, ProtectedFolderGrant::helper)}, "0", "folders", "1 location", true},
    };
    for (const Case& c : cases) {
        DiskPermissionView view(fixture.places, {});
        view.applySurvey(c.folders);
        EXPECT_FALSE(view.probing());
        EXPECT_EQ(view.readout()->value(), c.value) << c.stat.toStdString();
        EXPECT_EQ(view.readout()->unit(), c.unit) << c.stat.toStdString();
        EXPECT_EQ(view.listHeader()->statText()->text(), c.stat);
        EXPECT_EQ(view.measuredLine() != nullptr, c.measuredLine) << c.stat.toStdString();
        EXPECT_EQ(view.rows().size(), static_cast<int>(c.folders.size()));
    }

    // A helper-read folder with a size says so and reads as one element.
    DiskPermissionView view(fixture.places, {});
    view.applySurvey({folder("Messages", 1'500'000, ProtectedFolderGrant::helper), folder("Desktop", std::nullopt)});
    const QStringList first = textsUnder(view.rows()[0]);
    EXPECT_TRUE(first.contains("Only Vantry's background service reads this, and it only counts sizes."));
    EXPECT_TRUE(first.contains("About 1.5 MB"));
    EXPECT_EQ(view.rows()[0]->accessibleName(),
              "Messages, About Messages.. Only Vantry's background service reads this, and it only counts sizes., "
              "About 1.5 MB");
    const QStringList second = textsUnder(view.rows()[1]);
    EXPECT_FALSE(second.contains("Only Vantry's background service reads this, and it only counts sizes."));
    EXPECT_TRUE(second.contains("Can't be measured"));
    EXPECT_EQ(view.measuredLine()->text(), "1.5 MB measured elsewhere on this disk.");
}

TEST(DiskPermissionViewTest, TheLockedPlacesRowOpensThePageAndContinueGoesBack) {
    test::ensureApp();
    std::vector<std::string> calls;
    test::FakeDiskService disk(calls);
    AppServices services;
    services.disk = &disk;
    DiskScanState scan;
    DiskLedger ledger;
    ledger.capacityBytes = 500'000'000'000;
    ledger.freeSpace.importantUsageBytes = 200'000'000'000;
    ledger.freeSpace.posixBytes = 200'000'000'000;
    ledger.categories = {{DiskCategoryID::downloads, 40'000'000'000, 0, 30}};
    scan.setLedger(ledger);
    scan.setLockedCategories({DiskCategoryID::mailAttachments, DiskCategoryID::messages});
    scan.setPhase(DiskScanState::Phase::ready());
    DiskSectionView page(scan);
    KitEnvironment::setOverrides(&page, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    page.resize(1100, 900);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(DiskSectionView::hasDestination(DiskRoute::permission()));
    QAbstractButton* locked = nullptr;
    for (auto* button : page.rootContent()->findChildren<QAbstractButton*>())
        if (button->accessibleName().contains("won't let Vantry into")) locked = button;
    ASSERT_NE(locked, nullptr);
    locked->click();
    ASSERT_EQ(page.routes().size(), 1u);
    EXPECT_EQ(page.routes().back(), DiskRoute::permission());
    auto* permission = qobject_cast<DiskPermissionView*>(page.topScreen());
    ASSERT_NE(permission, nullptr);
    qobject_cast<QAbstractButton*>(permission->continueButton())->click();
    EXPECT_TRUE(page.routes().empty());
    EXPECT_EQ(page.topScreen(), page.rootContent());
}

}  // namespace
}  // namespace diskPermissionViewTest
}  // namespace vantry
