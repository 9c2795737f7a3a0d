#include "disk/DiskDeletePlan.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskDeleteModal.h"
#include "disk/views/DiskHomeTiles.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/ConfirmModalFrame.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PrimaryPillButton.h"

#include <QApplication>
#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace diskDeletePlanTest {
namespace {

FileCandidate file(std::string path, std::int64_t bytes, bool folder = false) {
    FileCandidate made;
    made.path = std::move(path);
    made.name = made.path.substr(made.path.rfind('/') + 1);
    made.bytes = bytes;
    made.isDirectory = folder;
    return made;
}

EvidencedFile vouched(std::string path, std::int64_t bytes, EvidenceKind kind, bool folder = false) {
    return EvidencedFile{file(std::move(path), bytes, folder), kind};
}

ReviewFile onlyHere(std::string path, std::int64_t bytes) { return ReviewFile{file(std::move(path), bytes), {}}; }

std::vector<std::string> ids(const DiskDeletePlan& plan) {
    std::vector<std::string> out;
    for (const auto& group : plan.groups) out.push_back(group.id());
    return out;
}

const std::string kHome = "/home/ann";

TEST(DiskDeletePlan, GroupsGoBiggestFirstByEvidenceWithTheUsersPicksLast) {
    DiskReviewPlan review;
    review.canBeDeleted = {vouched("/home/ann/.cache/a/x", 10, EvidenceKind::quietCache),
                           vouched("/home/ann/.local/share/Trash/files/y", 10, EvidenceKind::inTrash),
                           vouched("/home/ann/Downloads/app.deb", 30, EvidenceKind::alreadyInstalled),
                           vouched("/home/ann/.cache/b/z", 5, EvidenceKind::quietCache)};
    review.chosenByYou = {file("/home/ann/Videos/big.mkv", 900)};
    review.needsYou = {onlyHere("/home/ann/Documents/only.pdf", 40)};
    const DiskDeletePlan plan = DiskDeletePlan::make(review, {}, {}, kHome);
    // Equal bytes: by identity, so the Trash before the quiet caches; the picks last though biggest.
    EXPECT_EQ(ids(plan), (std::vector<std::string>{"alreadyInstalled", "quietCache", "inTrash", "~yourChoice"}));
    EXPECT_EQ(plan.groups[1].bytes, 15);
    EXPECT_EQ(plan.groups[1].place, (ConfirmPlace{std::nullopt, 2}));
    EXPECT_EQ(plan.groups[0].place, (ConfirmPlace{"~/Downloads", 1}));
    EXPECT_EQ(plan.comesBackBytes, 55);
    EXPECT_EQ(plan.goingBytes, 955);
    EXPECT_EQ(plan.vouchedCount, 4);
    EXPECT_EQ(plan.title("en_US"), "Delete these 5 files?");
    EXPECT_EQ(plan.deleteLabel(), "Delete 5 Files");

    // Approving the needs-you file adds it at the end; the groups and what comes back stay.
    const DiskDeletePlan approved = DiskDeletePlan::make(review, {"/home/ann/Documents/only.pdf"}, {}, kHome);
    EXPECT_EQ(approved.goingFiles.back().path, "/home/ann/Documents/only.pdf");
    EXPECT_EQ(approved.goingBytes, 995);
    EXPECT_EQ(approved.groups, plan.groups);
    EXPECT_EQ(approved.comesBackBytes, 55);
    // A path no needs-you file has changes nothing but the approved set.
    const DiskDeletePlan stray = DiskDeletePlan::make(review, {"/elsewhere"}, {}, kHome);
    EXPECT_EQ(stray.goingFiles, plan.goingFiles);
    // An override replaces a vouched file's bytes in what comes back, and only there.
    const DiskDeletePlan measured =
        DiskDeletePlan::make(review, {}, {{"/home/ann/Downloads/app.deb", 1}, {"/home/ann/Videos/big.mkv", 1}}, kHome);
    EXPECT_EQ(measured.comesBackBytes, 26);
    EXPECT_EQ(measured.goingBytes, 955);
}

TEST(DiskDeletePlan, TitleAndLabelCountFilesAndFolders) {
    const struct {
        int files;
        int folders;
        const char* title;
        const char* label;
    } cases[] = {
        {0, 0, "Nothing is going yet", "Delete"},
        {1, 0, "Delete this file?", "Delete 1 File"},
        {2, 0, "Delete these 2 files?", "Delete 2 Files"},
        {5, 0, "Delete these 5 files?", "Delete 5 Files"},
        {1200, 0, "Delete these 1,200 files?", "Delete 1200 Files"},
        {0, 1, "Delete this folder?", "Delete 1 Folder"},
        {0, 2, "Delete these 2 folders?", "Delete 2 Folders"},
        {0, 5, "Delete these 5 folders?", "Delete 5 Folders"},
        {1, 1, "Delete 1 file and 1 folder?", "Delete 1 File and 1 Folder"},
        {1, 2, "Delete 1 file and 2 folders?", "Delete 1 File and 2 Folders"},
        {2, 1, "Delete 2 files and 1 folder?", "Delete 2 Files and 1 Folder"},
        {5, 5, "Delete 5 files and 5 folders?", "Delete 5 Files and 5 Folders"},
    };
    for (const auto& c : cases) {
        DiskReviewPlan review;
        for (int i = 0; i < c.files; ++i) review.chosenByYou.push_back(file("/f/" + std::to_string(i), 1));
        for (int i = 0; i < c.folders; ++i) review.chosenByYou.push_back(file("/d/" + std::to_string(i), 1, true));
        const DiskDeletePlan plan = DiskDeletePlan::make(review, {}, {}, kHome);
        EXPECT_EQ(plan.title("en_US"), c.title);
        EXPECT_EQ(plan.deleteLabel(), c.label);
    }
    // Only needs-you files, none approved: nothing goes, no group.
    DiskReviewPlan undecided;
    undecided.needsYou = {onlyHere("/a", 1)};
    const DiskDeletePlan plan = DiskDeletePlan::make(undecided, {}, {}, kHome);
    EXPECT_TRUE(plan.groups.empty());
    EXPECT_EQ(plan.needsYou.size(), 1u);
    EXPECT_EQ(plan.title("en_US"), "Nothing is going yet");
}

// A group's summary counts the plan's entries, a chosen folder as one
// folder, never the files inside it; then its size and where it lies.
TEST(DiskDeletePlan, TheSummaryLineCountsEntriesAndNamesTheOneFolderOrCountsThem) {
    const auto group = [](int files, int folders, std::int64_t bytes, ConfirmPlace place) {
        ConfirmGroup made;
        for (int i = 0; i < files; ++i) made.files.push_back(file("/f/" + std::to_string(i), 0));
        for (int i = 0; i < folders; ++i) made.files.push_back(file("/d/" + std::to_string(i), 0, true));
        made.bytes = bytes;
        made.place = std::move(place);
        return made;
    };
    struct Case {
        ConfirmGroup group;
        std::string meta;
    };
    const std::vector<Case> cases{
        {group(1200, 0, 3'000'000, ConfirmPlace{"~", 1}), "1,200 files \u00b7 3 MB \u00b7 ~"},
        {group(2, 0, -5, ConfirmPlace{std::nullopt, 1}), "2 files \u00b7 0 bytes \u00b7 1 folder"},
        {group(1, 0, 2'300'000'000, ConfirmPlace{"~/Downloads", 1}), "1 file \u00b7 2.3 GB \u00b7 ~/Downloads"},
        {group(2, 0, 0, ConfirmPlace{std::nullopt, 2000}), "2 files \u00b7 0 bytes \u00b7 2,000 folders"},
        {group(0, 1, 46'000'000, ConfirmPlace{"~/Downloads", 1}), "1 folder \u00b7 46 MB \u00b7 ~/Downloads"},
        {group(1, 2, 46'000'000, ConfirmPlace{"~", 1}), "1 file and 2 folders \u00b7 46 MB \u00b7 ~"},
    };
    for (const auto& c : cases) EXPECT_EQ(confirmMeta(c.group, "en_US"), c.meta);
    EXPECT_EQ(ConfirmPlace::of({"/home/ann/notes.txt"}, kHome), (ConfirmPlace{"~", 1}));
}

// A Trash entry chosen whole goes as one folder: the confirmation's group,
// its title and its cost sentence count that entry, never the files inside.
TEST(DiskDeletePlan, ATrashEntryChosenWholeIsOneEntryOfItsGroup) {
    test::TempFolder folder;
    const std::string trash = folder.mkdir("home/.local/share/Trash");
    folder.mkdir("home/.local/share/Trash/info");
    const std::string entry = trash + "/files/Old Photos";
    DiskReviewPlan review;
    for (int index = 0; index < 3; ++index) {
        const std::string path = folder.write("home/.local/share/Trash/files/Old Photos/" + std::to_string(index) + ".jpg", "x");
        review.canBeDeleted.push_back({file(path, 100), EvidenceKind::inTrash});
    }
    folder.write("home/.local/share/Trash/info/Old Photos.trashinfo", "[Trash Info]\nPath=/home/ann/Old Photos\n");
    review.chosenByYou = {file(folder.write("home/notes.txt", "n"), 5)};
    const DiskDeletePlan plan = DiskDeletePlan::make(review, {}, {}, folder.path() + "/home");
    ASSERT_EQ(plan.goingFiles.size(), 2u);
    EXPECT_EQ(plan.title("en_US"), "Delete 1 file and 1 folder?");
    EXPECT_EQ(plan.vouchedCount, 1);
    ASSERT_EQ(plan.groups.size(), 2u);
    EXPECT_EQ(plan.groups[0].id(), "inTrash");
    ASSERT_EQ(plan.groups[0].files.size(), 1u);
    EXPECT_EQ(plan.groups[0].files[0].path, entry);
    const std::string meta = confirmMeta(plan.groups[0], "en_US");
    EXPECT_TRUE(meta.starts_with("1 folder \u00b7 ")) << meta;
    EXPECT_EQ(meta.find("3 files"), std::string::npos) << meta;
    EXPECT_EQ(plan.groups[1].id(), "~yourChoice");
    EXPECT_TRUE(confirmMeta(plan.groups[1], "en_US").starts_with("1 file \u00b7 "));
    EXPECT_EQ(DiskDeleteModal::cost(plan).toStdString().find("3 of these"), std::string::npos);
}

// MARK: The confirmation

void settle() {
    for (int round = 0; round < 4; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class DiskReviewSheetTest : public ::testing::Test {
protected:
    DiskReviewSheetTest() : disk(calls) {
        test::ensureApp();
        services.disk = &disk;
    }

    void review(DiskReviewPlan plan) {
        DiskSelection selection;
        scan.setSelection(selection);
        scan.setReviewPlan(std::move(plan));
    }

    std::unique_ptr<DiskReviewSheet> show() {
        auto sheet = std::make_unique<DiskReviewSheet>(scan, [this] { return &disk; });
        KitEnvironment::setOverrides(sheet.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        settle();
        return sheet;
    }

    template <class Button>
    Button* rowButton(DiskReviewSheet& sheet, const std::string& path, const char* name) {
        QWidget* row = sheet.modal()->findChild<QWidget*>(QString::fromStdString(path));
        return row ? row->findChild<Button*>(name) : nullptr;
    }

    std::vector<std::string> calls;
    test::FakeDiskService disk;
    AppServices services;
    DiskScanState scan;
};

TEST_F(DiskReviewSheetTest, KeepAndIncludeRoundTripThroughTheApprovedSet) {
    DiskReviewPlan plan;
    plan.canBeDeleted = {vouched("/h/Downloads/a.deb", 4'000'000, EvidenceKind::alreadyInstalled)};
    plan.needsYou = {onlyHere("/h/Documents/only.pdf", 2'000'000)};
    review(plan);
    auto sheet = show();
    EXPECT_EQ(sheet->planBuilds(), 1);
    EXPECT_EQ(sheet->modal()->frame()->costText()->text().toStdString().substr(0, 40),
              "Vantry can account for all of these. Rem");
    auto* include = rowButton<OutlineButton>(*sheet, "/h/Documents/only.pdf", "include");
    ASSERT_TRUE(include);
    EXPECT_FALSE(rowButton<OutlineButton>(*sheet, "/h/Documents/only.pdf", "keep")->isEnabled());
    include->click();
    settle();
    EXPECT_EQ(scan.selection().approvedConcerns, std::set<std::string>{"/h/Documents/only.pdf"});
    EXPECT_EQ(sheet->planBuilds(), 2);
    EXPECT_EQ(sheet->plan().goingFiles.size(), 2u);
    EXPECT_TRUE(sheet->modal()->frame()->costText()->text().startsWith("One of these has no copy"));
    QWidget* row = sheet->modal()->findChild<QWidget*>("/h/Documents/only.pdf");
    EXPECT_TRUE(row->accessibleName().endsWith(", going"));
    auto* keep = rowButton<OutlineButton>(*sheet, "/h/Documents/only.pdf", "keep");
    ASSERT_TRUE(keep && keep->isEnabled());
    keep->click();
    settle();
    EXPECT_TRUE(scan.selection().approvedConcerns.empty());
    EXPECT_EQ(sheet->planBuilds(), 3);
    EXPECT_EQ(sheet->plan().goingFiles.size(), 1u);

    // Delete hands over exactly the files shown.
    sheet->modal()->deleteButton()->click();
    EXPECT_EQ(calls.back(), "disk.deleteReviewed 1");
}

TEST_F(DiskReviewSheetTest, ManyOnlyCopiesComeAScreenAtATimeAndEachStillDecidesAndTabsInOrder) {
    DiskReviewPlan plan;
    plan.canBeDeleted = {vouched("/h/Downloads/a.deb", 4'000'000, EvidenceKind::alreadyInstalled)};
    const int count = static_cast<int>(DiskDeleteModal::kFirstNeedsYouRows + 2 * DiskDeleteModal::kLaterNeedsYouRows + 7);
    for (int i = 0; i < count; ++i) plan.needsYou.push_back(onlyHere("/h/Documents/only " + std::to_string(i), 1000 + i));
    review(plan);
    auto sheet = std::make_unique<DiskReviewSheet>(scan, [this] { return &disk; });
    KitEnvironment::setOverrides(sheet.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
    const auto madeRows = [&] {
        int made = 0;
        for (int i = 0; i < count; ++i)
            if (sheet->modal()->findChild<QWidget*>(QString::fromStdString("/h/Documents/only " + std::to_string(i)))) ++made;
        return made;
    };
    // The first frame holds a screenful; the rest come after it, in order.
    EXPECT_EQ(madeRows(), static_cast<int>(DiskDeleteModal::kFirstNeedsYouRows));
    EXPECT_FALSE(sheet->modal()->hasAllRows());
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->modal()->hasAllRows(); }, 5000));
    EXPECT_EQ(madeRows(), count);

    // Tabbing walks the rows top to bottom, the actions after the last row.
    std::vector<QWidget*> order;
    QWidget* first = rowButton<OutlineButton>(*sheet, "/h/Documents/only 0", "keep");
    ASSERT_TRUE(first);
    for (QWidget* at = first; at && order.size() < static_cast<std::size_t>(2 * count + 2); at = at->nextInFocusChain())
        if (qobject_cast<OutlineButton*>(at) || at == sheet->modal()->cancelButton()) order.push_back(at);
    ASSERT_GE(order.size(), static_cast<std::size_t>(2 * count));
    for (int i = 0; i < count; ++i) {
        const std::string path = "/h/Documents/only " + std::to_string(i);
        EXPECT_EQ(order[2 * i], rowButton<OutlineButton>(*sheet, path, "keep")) << i;
        EXPECT_EQ(order[2 * i + 1], rowButton<OutlineButton>(*sheet, path, "include")) << i;
    }

    // A row made on a later frame decides like the first.
    const std::string late = "/h/Documents/only " + std::to_string(count - 1);
    rowButton<OutlineButton>(*sheet, late, "include")->click();
    settle();
    EXPECT_EQ(scan.selection().approvedConcerns, std::set<std::string>{late});
    EXPECT_EQ(sheet->plan().goingFiles.size(), 2u);
}

TEST_F(DiskReviewSheetTest, ReturnNeverDeletesAndEscapeCancels) {
    DiskReviewPlan plan;
    plan.canBeDeleted = {vouched("/h/a", 10, EvidenceKind::inTrash)};
    plan.needsYou = {onlyHere("/h/b", 5)};
    review(plan);
    auto sheet = show();
    sheet->activateWindow();
    QList<QWidget*> focusable{sheet.get()};
    for (QWidget* child : sheet->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus && child->isVisible()) focusable << child;
    ASSERT_GT(focusable.size(), 2);
    for (QWidget* target : focusable) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    settle();
    for (const std::string& call : calls) EXPECT_NE(call.rfind("disk.deleteReviewed", 0), 0u) << call;
    QTest::keyClick(sheet->modal()->deleteButton(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(calls.back(), "disk.cancelReview");
}

TEST_F(DiskReviewSheetTest, ABandListsTwoHundredRowsThenCountsTheRest) {
    for (const int count : {200, 201}) {
        DiskReviewPlan plan;
        for (int i = 0; i < count; ++i)
            plan.canBeDeleted.push_back(vouched("/h/c/" + std::to_string(i), 1, EvidenceKind::quietCache));
        review(plan);
        auto sheet = show();
        auto* band = sheet->modal()->findChild<ConfirmBand*>("quietCache");
        ASSERT_TRUE(band);
        EXPECT_EQ(band->listedRows(), 0);
        band->toggle()->click();
        EXPECT_EQ(band->listedRows(), 200);
        EXPECT_EQ(band->moreLine(), count == 200 ? QString() : QStringLiteral("and 1 more, not listed here"));
    }
}

TEST_F(DiskReviewSheetTest, AnOpenBandsRowsAreReadOneByOneAndTheBodyScrollsToTheLast) {
    DiskReviewPlan plan;
    for (int i = 0; i < 150; ++i)
        plan.canBeDeleted.push_back(vouched("/h/c/file " + std::to_string(i), 1000 + i, EvidenceKind::quietCache));
    review(plan);
    auto sheet = show();
    auto* band = sheet->modal()->findChild<ConfirmBand*>("quietCache");
    ASSERT_TRUE(band);
    band->toggle()->click();
    settle();
    ConfirmFileList* list = band->list();
    ASSERT_TRUE(list);
    // The rows are the list's, not widgets of their own; the list is as tall as all of them.
    EXPECT_EQ(list->height(), 150 * list->rowHeight());
    EXPECT_GT(list->rowHeight(), 18);
    EXPECT_LT(sheet->modal()->frame()->body()->viewport()->height(), list->height());

    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(rows && rows->tableInterface());
    ASSERT_EQ(rows->tableInterface()->rowCount(), 150);
    const FileCandidate last = sheet->plan().groups.front().files.back();
    QAccessibleInterface* lastCell = rows->tableInterface()->cellAt(149, 0);
    ASSERT_TRUE(lastCell);
    EXPECT_EQ(lastCell->text(QAccessible::Name), confirmRowSpoken(last));

    // Scrolled to its end, the body shows the last row whole.
    QScrollArea* body = sheet->modal()->frame()->body();
    body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
    settle();
    const QRect lastRow = list->visualRect(list->model()->index(149, 0));
    const QRect inBody(list->viewport()->mapTo(body->viewport(), lastRow.topLeft()), lastRow.size());
    EXPECT_TRUE(body->viewport()->rect().contains(inBody)) << inBody.y() << " in " << body->viewport()->height();
    EXPECT_EQ(list->indexAt(lastRow.center()).row(), 149);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        KitEnvironment::setOverrides(sheet.get(), EnvironmentOverrides{.colorScheme = scheme, .reduceMotion = true,
                                                                       .services = &services});
        settle();
        test::snapshot(sheet.get(), scheme == ColorScheme::light ? "delete-band-end-light" : "delete-band-end-dark");
    }

    // A larger text size makes every row taller, and the list with them.
    const int before = list->rowHeight();
    KitEnvironment::setOverrides(sheet.get(),
                                 EnvironmentOverrides{.reduceMotion = true, .textScale = 1.5, .services = &services});
    settle();
    EXPECT_GT(list->rowHeight(), before);
    EXPECT_EQ(list->height(), 150 * list->rowHeight());
    EXPECT_EQ(list->visualRect(list->model()->index(149, 0)).height(), list->rowHeight());
}

TEST_F(DiskReviewSheetTest, TheModalIsReadAsADialogAndEachBandByItsFiles) {
    DiskReviewPlan plan;
    plan.canBeDeleted = {vouched("/h/c/one", 1'000'000, EvidenceKind::quietCache),
                         vouched("/h/c/two", 2'000'000, EvidenceKind::quietCache),
                         vouched("/h/Downloads/a.deb", 4'000'000, EvidenceKind::alreadyInstalled)};
    review(plan);
    auto sheet = show();
    QAccessibleInterface* modal = QAccessible::queryAccessibleInterface(sheet->modal());
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->role(), QAccessible::Dialog);
    EXPECT_EQ(modal->text(QAccessible::Name), sheet->modal()->frame()->titleText()->text());
    EXPECT_GT(modal->childCount(), 0);  // its bands and buttons stay reachable
    auto* caches = sheet->modal()->findChild<ConfirmBand*>("quietCache");
    auto* installed = sheet->modal()->findChild<ConfirmBand*>("alreadyInstalled");
    ASSERT_TRUE(caches && installed);
    EXPECT_TRUE(caches->accessibleName().endsWith(", 2 files, 3 MB")) << caches->accessibleName().toStdString();
    EXPECT_TRUE(installed->accessibleName().endsWith(", 1 file, 4 MB")) << installed->accessibleName().toStdString();
    EXPECT_FALSE(caches->accessibleName().startsWith(","));
}

TEST(DiskDeleteRows, APlaceLineAndSpokenRowSayWhatAFolderTakesWithIt) {
    test::ensureApp();
    FileCandidate folder = file("/srv/data/old", -4, true);
    EXPECT_EQ(confirmPlaceLine(folder), "Folder \u00b7 /srv/data");
    EXPECT_EQ(confirmRowSpoken(folder), "Folder old, in /srv/data, 0 bytes, and everything inside it");
    EXPECT_EQ(confirmPlaceLine(file("/x.txt", 1)), "/");
}

}  // namespace
}  // namespace diskDeletePlanTest
}  // namespace vantry
