#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include "clean/CleanWording.h"
#include "clean/views/RemovalRecordView.h"
#include "files/DiskFormat.h"
#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace removalRecordViewTest {
namespace {

using namespace std::chrono_literals;
using namespace RemovalRecordWording;

Date atTime(const QDateTime& when) { return Date{std::chrono::milliseconds(when.toMSecsSinceEpoch())}; }

CleanRecord record(QDateTime finished, int files, std::int64_t bytes, std::vector<DiskCategoryID> categories = {},
                   std::map<EvidenceKind, int> evidence = {}) {
    CleanRecord made;
    made.id = UUID::random();
    made.finishedAt = atTime(finished);
    made.fileCount = files;
    made.bytesRemoved = bytes;
    made.categories = std::move(categories);
    made.evidence = std::move(evidence);
    return made;
}

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

TEST(RemovalRecordWordingTest, SummaryNamesWhereTheFilesCameFrom) {
    using enum DiskCategoryID;
    struct Case {
        std::vector<DiskCategoryID> categories;
        std::vector<CleanTarget> targets;
        QString expected;
        int files = 42;
    };
    const Case cases[] = {
        {{}, {}, "42 files"},
        {{downloads, desktop}, {}, "42 files from Downloads, Desktop"},
        {{apps, trash, movies}, {}, "42 files from Apps, Trash, Movies"},
        {{apps, trash, movies, music, other}, {}, "42 files from Apps, Trash, Movies and 2 more"},
        // Categories win over targets; targets speak when there are none.
        {{trash}, {CleanTarget::appCaches}, "42 files from Trash"},
        {{}, {CleanTarget::appLogs}, QString("42 files from %1").arg(QString::fromStdString(plainTitle(CleanTarget::appLogs)))},
        // One file is worded as one.
        {{}, {}, "1 file", 1},
        {{downloads}, {}, "1 file from Downloads", 1},
        {{apps, trash, movies, music}, {}, "1 file from Apps, Trash, Movies and 1 more", 1},
    };
    for (const Case& c : cases) {
        CleanRecord made = record(QDateTime::currentDateTime(), c.files, 0, c.categories);
        made.cleanTargets = c.targets;
        EXPECT_EQ(summary(made), c.expected);
    }
}

TEST(RemovalRecordWordingTest, OnlyASingleEvidenceKindGetsItsShortLabel) {
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_FALSE(evidenceLabel(record(now, 1, 1)));
    EXPECT_EQ(evidenceLabel(record(now, 1, 1, {}, {{EvidenceKind::inTrash, 4}})), "In the Trash");
    EXPECT_EQ(evidenceLabel(record(now, 1, 1, {}, {{EvidenceKind::copyElsewhere, 4}})), "Kept somewhere else too");
    EXPECT_FALSE(evidenceLabel(record(now, 1, 1, {}, {{EvidenceKind::inTrash, 4}, {EvidenceKind::quietCache, 2}})));
}

TEST(RemovalRecordWordingTest, WhenReadsTodayYesterdayOrTheDateAlone) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 3, 10), QTime(18, 0));
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 3, 10), QTime(9, 30)), now, british), "Today, 09:30");
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 3, 9), QTime(14, 5)), now, british), "Yesterday, 14:05");
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 3, 3), QTime(14, 5)), now, british), "3 Mar 2026");
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 3, 3), QTime(14, 5)), now, american), "Mar 3 2026");
    EXPECT_TRUE(whenText(QDateTime(QDate(2026, 3, 10), QTime(14, 5)), now, american).contains("2:05"));
    // A locale that writes seconds even in its short form loses them here.
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 42)), now, QLocale::c()), "Today, 09:30");
}

TEST(RemovalRecordWordingTest, CaptionNamesTheMonthOfTheEarliestClean) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(deletedCaption("GB", CleanHistory{}, british), "GB deleted");
    // The earliest finish, wherever it stands in the list.
    const CleanHistory history{{record(QDateTime(QDate(2026, 5, 2), QTime(9, 0)), 1, 1),
                                record(QDateTime(QDate(2026, 3, 20), QTime(9, 0)), 1, 1)}};
    EXPECT_EQ(deletedCaption("GB", history, british), "GB deleted since March");
}

class RemovalRecordViewTest : public ::testing::Test {
protected:
    RemovalRecordViewTest() { test::ensureApp(); }
    QString size(std::int64_t bytes) { return QString::fromStdString(diskByteFormatter().string(bytes)); }
};

TEST_F(RemovalRecordViewTest, RowsStandNewestFirstUnderTheTotal) {
    const QDateTime now = QDateTime::currentDateTime();
    const CleanHistory history{{
        record(now.addDays(-30), 3, 2'000'000, {DiskCategoryID::downloads}),
        record(now.addDays(-2), 5, -10, {DiskCategoryID::trash}),  // a negative size shows as nothing
        record(now.addSecs(-60), 7, 1'000'000'000, {DiskCategoryID::desktop}),
    }};
    RemovalRecordView view(history);
    const QStringList rows = view.rowTexts();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("Today, ")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(", 7 files from Desktop, " + size(1'000'000'000))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith(", 5 files from Trash, " + size(0))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith(", 3 files from Downloads, " + size(2'000'000))) << rows[2].toStdString();
    const auto [number, unit] = splitByteCount(1'002'000'000 - 10);
    EXPECT_EQ(view.headline()->text().toStdString(), number);
    EXPECT_TRUE(view.caption()->text().startsWith(QString::fromStdString(unit) + " deleted since "));
    EXPECT_EQ(view.headline()->accessibleName(),
              deletedCaption(size(1'002'000'000 - 10), history));
    // Without a dismissal there is no Close button and no fixed size.
    for (const QAbstractButton* button : view.findChildren<QAbstractButton*>()) EXPECT_NE(button->text(), "Close");
    EXPECT_EQ(view.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(RemovalRecordViewTest, DetailsOpenToTheEvidenceLargestFirst) {
    const QDateTime now = QDateTime::currentDateTime();
    const CleanRecord bare = record(now.addDays(-1), 2, 100);
    const CleanRecord evidenced =
        record(now, 9, 100, {}, {{EvidenceKind::inTrash, 2}, {EvidenceKind::systemRecreates, 7}});
    RemovalRecordView view(CleanHistory{{bare, evidenced}});
    view.show();
    const auto buttons = view.detailButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1], nullptr);  // the older record has no evidence
    ASSERT_NE(buttons[0], nullptr);
    EXPECT_EQ(buttons[0]->text(), "Show details");
    EXPECT_TRUE(view.evidenceLines().isEmpty());

    test::click(buttons[0]);
    settle();
    EXPECT_TRUE(view.isExpanded(evidenced.id));
    EXPECT_EQ(view.evidenceLines(), (QStringList{explanation(EvidenceKind::systemRecreates),
                                                 explanation(EvidenceKind::inTrash)}));
    ASSERT_NE(view.detailButtons()[0], nullptr);
    EXPECT_EQ(view.detailButtons()[0]->text(), "Hide details");

    test::click(view.detailButtons()[0]);
    settle();
    EXPECT_FALSE(view.isExpanded(evidenced.id));
    EXPECT_TRUE(view.evidenceLines().isEmpty());
}

TEST_F(RemovalRecordViewTest, AnEmptyRecordSaysSoUnderAZeroTotal) {
    RemovalRecordView view(CleanHistory{});
    EXPECT_TRUE(view.rowTexts().isEmpty());
    EXPECT_TRUE(view.detailButtons().empty());
    const auto [number, unit] = splitByteCount(0);
    EXPECT_EQ(view.headline()->text().toStdString(), number);
    EXPECT_EQ(view.caption()->text(), QString::fromStdString(unit) + " deleted");
    QStringList texts;
    for (const KitText* text : view.findChildren<KitText*>()) texts << text->text();
    EXPECT_TRUE(texts.contains("Vantry hasn't deleted anything yet"));
    EXPECT_TRUE(texts.contains("When it does, every removal is listed here."));
}

TEST_F(RemovalRecordViewTest, AsASheetItClosesByButtonOrEscape) {
    int dismissed = 0;
    RemovalRecordView view(CleanHistory{}, [&dismissed] { ++dismissed; });
    view.show();
    QApplication::setActiveWindow(&view);  // the keys go to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(view.size(), RemovalRecordView::kSheetSize);
    EXPECT_EQ(view.windowTitle(), "What Vantry Deleted");
    auto* close = test::findButton(&view, QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    test::click(close);
    EXPECT_EQ(dismissed, 1);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
}

}  // namespace
}  // namespace removalRecordViewTest
}  // namespace vantry
