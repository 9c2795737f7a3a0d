#include "disk/ScanEngine.h"
#include "disk/views/CaughtToggle.h"
#include "disk/views/DiskNewScanSheet.h"
#include "disk/views/ScanRuleRow.h"
#include "files/DiskFormat.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/RowActionButton.h"

#include "disk/ScanPoolFixture.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace newScanSheetTest {
namespace {

using test::kYear;
using test::PoolFile;
using test::rule;
using test::scanNow;
using test::secondsAgo;
using enum ScanAttribute;
using enum ScanComparator;
using enum DiskCategoryID;
using namespace std::chrono_literals;

constexpr std::int64_t GB = 1'000'000'000;

std::vector<CategoryFile> homePool() {
    return {
        PoolFile("/h/Downloads/movie.mkv", 3 * GB).in(downloads).opened(secondsAgo(3 * kYear)),
        PoolFile("/h/Documents/Tax 2024.pdf", 2'000'000).in(documents).neverOpened(),
        PoolFile("/h/Documents/tax notes.txt", 2'000'000).in(documents).opened(secondsAgo(10)),
        PoolFile("/h/Downloads/setup.deb", 700'000'000).in(downloads).evidence(EvidenceKind::alreadyInstalled),
    };
}

const FileKinds kHomeKinds{{"/h/Documents/Tax 2024.pdf", {"application/pdf", "PDF document"}},
                           {"/h/Documents/tax notes.txt", {"text/plain", "Plain text"}},
                           {"/h/Downloads/movie.mkv", {"video/x-matroska", "Matroska video"}}};

struct Opened {
    std::vector<std::string> log;
    test::FakeDiskService disk{log};
    int dismissed = 0;
    std::vector<Scan> added;
    std::unique_ptr<DiskNewScanSheet> sheet;

    explicit Opened(std::vector<CategoryFile> pool = homePool(), FileKinds kinds = kHomeKinds,
                    std::optional<Scan> prefill = std::nullopt, std::size_t inlinePoolLimit = 20'000,
                    std::chrono::nanoseconds frameBudget = 16ms) {
        test::ensureApp();
        DiskNewScanSheet::Inputs inputs;
        inputs.pool = std::move(pool);
        inputs.kinds = std::move(kinds);
        inputs.prefill = std::move(prefill);
        inputs.service = [this]() -> DiskServicing* { return &disk; };
        inputs.onAdd = [this](const Scan& scan) { added.push_back(scan); };
        inputs.dismiss = [this] { ++dismissed; };
        inputs.inlinePoolLimit = inlinePoolLimit;
        inputs.frameBudget = frameBudget;
        inputs.now = scanNow();
        sheet = std::make_unique<DiskNewScanSheet>(std::move(inputs));
    }
    void showActive() {
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        sheet->activateWindow();
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
    }
    ScanRuleRow* row(std::size_t at = 0) const { return sheet->ruleRows().at(at); }
    UUID ruleID(std::size_t at = 0) const { return sheet->criteria().at(at).id; }
    // Chooses the item that reads `text`, as a click in the open menu does.
    static void choose(KitChoiceButton* menu, const QString& text) {
        ASSERT_NE(menu, nullptr);
        QAction* item = nullptr;
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == text) item = action;
        }
        ASSERT_NE(item, nullptr) << text.toStdString();
        item->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QStringList items(const KitChoiceButton* menu) { return ScanRuleRow::itemTexts(menu); }

TEST(NewScanSheetTest, AttributeMenuOffersWhatThePoolKnows) {
    struct Case {
        const char* what;
        std::vector<CategoryFile> pool;
        FileKinds kinds;
        QStringList attributes;
    };
    const std::vector<Case> cases{
        {"use measured and kinds known", homePool(), kHomeKinds,
         {"Size", "Last opened", "Times opened", "Kind", "Name", "Where it lives", "",
          "Already used to install something"}},
        {"nothing measured, no kinds", {PoolFile("/a", 1)}, {},
         {"Size", "Name", "Where it lives", "", "Already used to install something"}},
    };
    for (const auto& c : cases) {
        Opened opened(c.pool, c.kinds);
        EXPECT_EQ(items(opened.row()->attributeMenu()), c.attributes) << c.what;
        EXPECT_EQ(opened.row()->attributeMenu()->currentText(), "Size") << c.what;
    }
}

TEST(NewScanSheetTest, EachAttributeBringsItsComparatorsAndValueControl) {
    struct Case {
        QString attribute;
        QStringList comparators;
        QStringList values;  // the value menu's, kind menu's or place menu's items; empty: none of those
        bool textField;
    };
    const std::vector<Case> cases{
        {"Size", {"is over", "is under"}, {"100 MB", "500 MB", "1 GB", "5 GB", "10 GB"}, false},
        {"Last opened", {"is before", "is after", "never", "at some point"},
         {"6 months ago", "a year ago", "2 years ago", "5 years ago"}, false},
        {"Times opened", {"is under", "is over"}, {"once", "3 times", "5 times", "10 times"}, false},
        {"Kind", {"is", "is not"}, {"Choose\u2026", "Matroska video", "PDF document", "Plain text"}, false},
        {"Name", {"contains", "does not contain"}, {}, true},
        {"Where it lives", {"is", "is not"},
         {"Photos & Videos", "Apps", "System Data", "Documents", "Desktop", "Downloads", "Movies", "Music & Audio",
          "Mail Attachments", "Screenshots & Recordings", "Messages", "Archives & Installers", "Trash"},
         false},
        {"Already used to install something", {"yes", "no"}, {}, false},
    };
    for (const auto& c : cases) {
        Opened opened;
        Opened::choose(opened.row()->attributeMenu(), c.attribute);
        ScanRuleRow* row = opened.row();
        EXPECT_EQ(row->attributeMenu()->currentText(), c.attribute);
        EXPECT_EQ(items(row->comparatorMenu()), c.comparators) << c.attribute.toStdString();
        EXPECT_EQ(row->comparatorMenu()->currentText(), c.comparators.front()) << c.attribute.toStdString();
        KitChoiceButton* values = row->valueMenu() ? row->valueMenu() : row->kindMenu() ? row->kindMenu() : row->placeMenu();
        EXPECT_EQ(items(values), c.values) << c.attribute.toStdString();
        EXPECT_EQ(row->textField() != nullptr, c.textField) << c.attribute.toStdString();
        if (row->textField()) {
            EXPECT_EQ(row->textField()->placeholderText(), "contains");
        }
        EXPECT_EQ(opened.sheet->criteria().front().value,
                  defaultValue(opened.sheet->criteria().front().attribute)
                      .fitted(opened.sheet->criteria().front().attribute, opened.sheet->criteria().front().comparator));
    }
}

TEST(NewScanSheetTest, ComparatorChangeKeepsAFittingValueAndRestoresTheDefaultAfterNoValue) {
    Opened opened;
    Opened::choose(opened.row()->valueMenu(), "5 GB");
    Opened::choose(opened.row()->comparatorMenu(), "is under");
    EXPECT_EQ(opened.sheet->criteria().front().value, ScanValue::bytes(5 * GB));
    EXPECT_EQ(opened.row()->valueMenu()->currentText(), "5 GB");

    Opened::choose(opened.row()->attributeMenu(), "Last opened");
    Opened::choose(opened.row()->valueMenu(), "5 years ago");
    Opened::choose(opened.row()->comparatorMenu(), "never");
    EXPECT_EQ(opened.row()->valueMenu(), nullptr);
    EXPECT_EQ(opened.sheet->criteria().front().value, ScanValue::nothing());
    Opened::choose(opened.row()->comparatorMenu(), "is before");
    EXPECT_EQ(opened.sheet->criteria().front().value, ScanValue::age(63'072'000));
}

TEST(NewScanSheetTest, AValueOffThePresetsIsListedInItsPlace) {
    Scan prefill = test::scanOf({rule(size, over, ScanValue::bytes(2 * GB))});
    Opened opened(homePool(), kHomeKinds, prefill);
    EXPECT_EQ(items(opened.row()->valueMenu()), (QStringList{"100 MB", "500 MB", "1 GB", "2 GB", "5 GB", "10 GB"}));
    EXPECT_EQ(opened.row()->valueMenu()->currentText(), "2 GB");
}

TEST(NewScanSheetTest, RulesAreAddedAndRemovedButNeverTheLastOne) {
    Opened opened;
    EXPECT_FALSE(opened.row()->removeButton()->isEnabled());
    EXPECT_EQ(opened.row()->removeButton()->toolTip(), "Remove this rule");
    EXPECT_EQ(opened.row()->addButton()->toolTip(), "Add a rule");
    opened.row()->addButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(opened.sheet->ruleRows().size(), 2u);
    Opened::choose(opened.row(1)->attributeMenu(), "Name");
    const UUID kept = opened.ruleID(1);
    EXPECT_TRUE(opened.row(0)->removeButton()->isEnabled());
    opened.row(0)->removeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(opened.sheet->criteria().size(), 1u);
    EXPECT_EQ(opened.ruleID(), kept);
    EXPECT_EQ(opened.sheet->criteria().front().attribute, name);
    EXPECT_FALSE(opened.row()->removeButton()->isEnabled());
}

TEST(NewScanSheetTest, SaveIsAllowedOnlyForASavableScan) {
    struct Case {
        const char* what;
        std::vector<Criterion> rules;
        std::string name;
        bool savable;
    };
    const std::vector<Case> cases{
        {"a named size rule", {rule(size, over, ScanValue::bytes(1))}, "Big", true},
        {"a name of spaces and tabs", {rule(size, over, ScanValue::bytes(1))}, " \t ", false},
        {"a blank name text", {rule(name, contains, ScanValue::text("  "))}, "Mine", false},
        {"an empty kind", {rule(kind, matches, ScanValue::kind(""))}, "Mine", false},
        {"a rule without a value", {rule(lastOpened, never), rule(copyInICloud, doesNotHold)}, "Mine", true},
    };
    for (const auto& c : cases) {
        Opened opened(homePool(), kHomeKinds, test::scanOf(c.rules));
        opened.sheet->nameField()->clear();
        QTest::keyClicks(opened.sheet->nameField(), QString::fromStdString(c.name));
        EXPECT_EQ(opened.sheet->saveButton()->isEnabled(), c.savable) << c.what;
        opened.sheet->save();
        EXPECT_EQ(opened.disk.savedScans.size(), c.savable ? 1u : 0u) << c.what;
    }
}

TEST(NewScanSheetTest, SaveWritesTheScanWithANewIdThroughTheService) {
    Scan prefill{UUID::random(), "  Big downloads ", {downloads}, {rule(size, over, ScanValue::bytes(GB))},
                 ScanMatch::any, ScanOrigin::suggested};
    Opened opened(homePool(), kHomeKinds, prefill);
    EXPECT_EQ(opened.sheet->titleText()->text(), "Save this search");
    EXPECT_EQ(opened.sheet->nameField()->text().toStdString(), prefill.name);
    opened.showActive();
    EXPECT_EQ(QApplication::focusWidget(), opened.sheet->nameField());
    QTest::keyClick(opened.sheet->nameField(), Qt::Key_Return);

    ASSERT_EQ(opened.disk.savedScans.size(), 1u);
    const Scan& saved = opened.disk.savedScans.front();
    EXPECT_NE(saved.id, prefill.id);
    EXPECT_EQ(saved.name, "  Big downloads ");
    EXPECT_EQ(saved.places, prefill.places);
    EXPECT_EQ(saved.criteria, prefill.criteria);
    EXPECT_EQ(saved.match, ScanMatch::any);
    EXPECT_EQ(saved.origin, ScanOrigin::user);
    EXPECT_EQ(opened.added, opened.disk.savedScans);
    EXPECT_EQ(opened.dismissed, 1);
}

TEST(NewScanSheetTest, EscapeCancelsAndReturnDoesNothingWhileUnsavable) {
    Opened opened;
    opened.showActive();
    EXPECT_EQ(opened.sheet->titleText()->text(), "New scan");
    opened.sheet->nameField()->clear();
    QTest::keyClicks(opened.sheet->nameField(), "  ");
    QTest::keyClick(opened.sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(opened.disk.savedScans.empty());
    EXPECT_EQ(opened.dismissed, 0);
    QTest::keyClick(opened.sheet->nameField(), Qt::Key_Escape);
    EXPECT_EQ(opened.dismissed, 1);
    EXPECT_TRUE(opened.disk.savedScans.empty());
    EXPECT_TRUE(opened.added.empty());
}

TEST(NewScanSheetTest, TheNameFollowsTheRulesUntilTheUserTypesOne) {
    Opened opened;
    EXPECT_EQ(opened.sheet->name(), "Big files");
    Opened::choose(opened.row()->comparatorMenu(), "is under");
    EXPECT_EQ(opened.sheet->nameField()->text(), "Small files");
    Opened::choose(opened.sheet->matchMenu(), "any");
    EXPECT_EQ(opened.sheet->name(), "Small files");
    EXPECT_FALSE(opened.sheet->named());

    QTest::keyClicks(opened.sheet->nameField(), "!");
    EXPECT_TRUE(opened.sheet->named());
    Opened::choose(opened.row()->attributeMenu(), "Last opened");
    EXPECT_EQ(opened.sheet->name(), "Small files!");
    opened.sheet->nameField()->selectAll();
    QTest::keyClick(opened.sheet->nameField(), Qt::Key_Backspace);
    Opened::choose(opened.row()->comparatorMenu(), "never");
    EXPECT_EQ(opened.sheet->name(), "");
    EXPECT_FALSE(opened.sheet->saveButton()->isEnabled());
}

TEST(NewScanSheetTest, APrefillWithoutANameGetsASuggestion) {
    Opened opened(homePool(), kHomeKinds, test::scanOf({rule(lastOpened, never)}, ScanMatch::all, {documents}));
    Scan unnamed = test::scanOf({rule(lastOpened, never)}, ScanMatch::all, {documents});
    unnamed.name.clear();
    Opened blank(homePool(), kHomeKinds, unnamed);
    EXPECT_EQ(opened.sheet->name(), "test");
    EXPECT_TRUE(opened.sheet->named());
    EXPECT_EQ(blank.sheet->name(), "Never opened in Documents");
    EXPECT_FALSE(blank.sheet->named());
}

TEST(NewScanSheetTest, ThePreviewShowsTheTotalCountAndBiggestFile) {
    Opened opened;
    // Over 500 MB: the movie and the installer.
    EXPECT_EQ(opened.sheet->totalText()->text().toStdString(), diskByteFormatter().string(3 * GB + 700'000'000));
    EXPECT_EQ(opened.sheet->countLine()->text(), "in 2 files");
    EXPECT_EQ(opened.sheet->biggestLine()->text(),
              "The biggest is movie.mkv, " + QString::fromStdString(diskByteFormatter().string(3 * GB)) + ".");

    Opened::choose(opened.row()->attributeMenu(), "Already used to install something");
    EXPECT_EQ(opened.sheet->countLine()->text(), "in 1 file");
    EXPECT_TRUE(opened.sheet->biggestLine()->text().startsWith("The biggest is setup.deb, "));
}

TEST(NewScanSheetTest, CountsUseTheSingularForOneOnly) {
    EXPECT_EQ(DiskNewScanSheet::countText(0), "in 0 files");
    EXPECT_EQ(DiskNewScanSheet::countText(1), "in 1 file");
    EXPECT_EQ(DiskNewScanSheet::countText(1234).toStdString(), "in " + formatNumber(1234, 0) + " files");
}

TEST(NewScanSheetTest, NoMatchHidesTheListWhichComesBackOpen) {
    Opened opened;
    opened.sheet->show();
    ASSERT_TRUE(opened.sheet->caughtToggle()->isVisible());
    EXPECT_EQ(opened.sheet->caughtToggle()->text(), "Show them");
    EXPECT_FALSE(opened.sheet->caughtList()->isVisible());
    opened.sheet->caughtToggle()->click();
    EXPECT_EQ(opened.sheet->caughtToggle()->text(), "Hide them");
    EXPECT_TRUE(opened.sheet->caughtList()->isVisible());
    EXPECT_EQ(opened.sheet->caughtList()->model()->rowCount(), 2);
    EXPECT_EQ(opened.sheet->caughtList()->model()->index(0, 0).data().toString(), "movie.mkv");

    Opened::choose(opened.row()->valueMenu(), "10 GB");
    EXPECT_EQ(opened.sheet->countLine()->text(), "in 0 files");
    EXPECT_FALSE(opened.sheet->caughtToggle()->isVisible());
    EXPECT_FALSE(opened.sheet->caughtList()->isVisible());
    EXPECT_FALSE(opened.sheet->biggestLine()->isVisible());
    EXPECT_TRUE(opened.sheet->showsCaught());

    Opened::choose(opened.row()->valueMenu(), "100 MB");
    EXPECT_TRUE(opened.sheet->caughtList()->isVisible());
    EXPECT_EQ(opened.sheet->caughtToggle()->text(), "Hide them");
}

TEST(NewScanSheetTest, TheNameRuleMeasuresOnEveryKeystroke) {
    Opened opened;
    Opened::choose(opened.row()->attributeMenu(), "Name");
    EXPECT_EQ(opened.sheet->countLine()->text(), "in 0 files");  // an empty text finds nothing
    QLineEdit* field = opened.row()->textField();
    QTest::keyClicks(field, "TAX");
    EXPECT_EQ(opened.row()->textField(), field);  // the field was kept while typing
    EXPECT_EQ(opened.sheet->caughtPaths(),
              (std::vector<std::string>{"/h/Documents/Tax 2024.pdf", "/h/Documents/tax notes.txt"}));
    EXPECT_EQ(opened.sheet->name(), "Named \u201cTAX\u201d");
    QTest::keyClicks(field, " n");
    EXPECT_EQ(opened.sheet->caughtPaths(), (std::vector<std::string>{"/h/Documents/tax notes.txt"}));
}

TEST(NewScanSheetTest, ALargePoolIsMeasuredOffTheMainThreadByTheLatestRules) {
    std::vector<CategoryFile> pool;
    for (int at = 0; at < 3000; ++at)
        pool.push_back(PoolFile("/h/f" + std::to_string(at) + (at % 3 == 0 ? "-tax" : ""), at).in(documents));
    // No measurement fits the frame: every one goes off the main thread.
    Opened opened(pool, {}, std::nullopt, /*inlinePoolLimit=*/100, /*frameBudget=*/0ns);
    EXPECT_TRUE(opened.sheet->measuresOffMain());
    EXPECT_FALSE(opened.sheet->measured().has_value());
    QTRY_VERIFY(opened.sheet->measured().has_value());

    Opened::choose(opened.row()->attributeMenu(), "Name");
    QTest::keyClicks(opened.row()->textField(), "tax");
    Opened::choose(opened.sheet->matchMenu(), "any");
    QTRY_VERIFY(!opened.sheet->isMeasuring());
    const Scan latest = opened.sheet->currentScan();
    std::int64_t count = 0, bytes = 0;
    ScanEngine::count(latest, pool, scanNow(), {}, count, bytes);
    ASSERT_TRUE(opened.sheet->measured().has_value());
    EXPECT_EQ(static_cast<std::int64_t>(opened.sheet->measured()->found.size()), count);
    EXPECT_EQ(opened.sheet->measured()->bytes, bytes);
    EXPECT_EQ(count, 1000);
}

TEST(NewScanSheetTest, TheChevronTurnsAtOnceUnderReduceMotionOnly) {
    for (bool reduceMotion : {true, false}) {
        Opened opened;
        KitEnvironment::setOverrides(opened.sheet.get(), EnvironmentOverrides{.reduceMotion = reduceMotion});
        opened.sheet->toggleCaught();
        if (reduceMotion) EXPECT_DOUBLE_EQ(opened.sheet->caughtToggle()->turn(), 1.0);
        else EXPECT_LT(opened.sheet->caughtToggle()->turn(), 1.0);
        QTRY_COMPARE(opened.sheet->caughtToggle()->turn(), 1.0);
        EXPECT_EQ(opened.sheet->caughtToggle()->accessibleName(), "Hide the files this scan finds");
    }
}

TEST(NewScanSheetTest, TheListFadesInAndOutWithTheToggleUnlessReduceMotion) {
    for (bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "with motion");
        Opened opened;
        KitEnvironment::setOverrides(opened.sheet.get(), EnvironmentOverrides{.reduceMotion = reduceMotion});
        opened.sheet->show();
        QListView* list = opened.sheet->caughtList();
        opened.sheet->toggleCaught();
        EXPECT_TRUE(list->isVisible());
        MotionEffect* fade = MotionEffect::on(list);
        EXPECT_EQ(fade->isAnimating(), !reduceMotion);
        if (!reduceMotion) {
            EXPECT_EQ(fade->lookAnimation().timing(), AnimationSpec::spring(0.22, 1.0));
        }
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
        const int open = opened.sheet->height();

        opened.sheet->toggleCaught();
        // With motion the list is still there, fading; under Reduce Motion it is gone.
        EXPECT_EQ(list->isVisible(), !reduceMotion);
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
        EXPECT_FALSE(list->isVisible());
        EXPECT_LT(opened.sheet->height(), open);  // the sheet closes up once the list has gone

        // Opened again while it is still fading out: it stays.
        opened.sheet->toggleCaught();
        opened.sheet->toggleCaught();
        opened.sheet->toggleCaught();
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(opened.sheet->showsCaught());
    }
}

}  // namespace
}  // namespace newScanSheetTest
}  // namespace vantry
