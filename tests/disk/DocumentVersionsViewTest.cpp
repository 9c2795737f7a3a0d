/*
 * Drives the view that compares the members of one family through its methods and button clicks,
 * then reads back its panes, chips and evidence. The view sets a focused file against another
 * member, and marks go into the scan state's selection, which the tests read directly. PDF page
 * counts arrive after the view is shown, so the test waits for them; the counter is also tested
 * alone.
 */
#include "OwnDocumentsFixture.h"

namespace vantry {
namespace documentVersionsViewTest {
namespace {

using DocumentVersionsViewTest = ownDocumentsFixture::OwnDocumentsViewsFixture;
using ownDocumentsFixture::kDocs;
using ownDocumentsFixture::survey;
using test::candidate;

TEST_F(DocumentVersionsViewTest, VersionsCompareDraftsAndFollowTheMarks) {
    DocumentDuplicateSet family;
    family.title = "plan";
    family.kind = DuplicateKind::versions;
    // Listed as 3, none, 2, while the chips run none, 2, 3. The focus starts on the file without a
    // number and is compared with the highest, so 100 against 300 bytes gives differentSize.
    family.files = {candidate(kDocs + "/plan 3.pdf", 300), candidate(kDocs + "/plan.pdf", 100),
                    candidate(kDocs + "/plan 2.pdf", 200)};
    auto view = versions(family);
    std::vector<std::string> chipNames;
    for (auto* chip : view->chips()) chipNames.push_back(chip->lines().front().toStdString());
    EXPECT_EQ(chipNames, (std::vector<std::string>{"plan.pdf", "v2", "v3"}));
    EXPECT_EQ(view->focus()->path, kDocs + "/plan.pdf");
    EXPECT_EQ(view->comparedFile()->path, kDocs + "/plan 3.pdf");
    EXPECT_EQ(view->verdict(), VersionVerdict::differentSize);
    EXPECT_TRUE(view->chips()[0]->isFocused());
    ASSERT_NE(view->evidence(), nullptr);
    EXPECT_EQ(view->evidence()->whatDiffers()->text(), "Size and content");

    // Marks the focused file, here plan.pdf, which is why the status shows one file of 100 bytes.
    view->toggleMark();
    EXPECT_TRUE(scan.selection().paths.contains(kDocs + "/plan.pdf"));
    EXPECT_EQ(view->leftPane()->caption()->text(), "Would be deleted");
    EXPECT_EQ(view->leftPane()->tone(), DiskVersionPane::Tone::amber);
    // Each side previews its own file as the preview window draws it.
    EXPECT_EQ(view->leftPane()->preview()->path(), kDocs + "/plan.pdf");
    EXPECT_EQ(view->leftPane()->preview()->height(), DiskVersionPane::kPreviewHeight);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(view->markButton())->text(), "Keep This One");
    EXPECT_EQ(view->statusBar()->status().selected, 1);
    EXPECT_EQ(view->statusBar()->status().bytes, 100);
    EXPECT_TRUE(view->chips()[0]->isMarked());
    QWidget host;
    // The trailing button is there while something is marked. After the mark is gone the chrome is
    // applied again before the test looks for the change.
    view->applyChrome(&host);
    ASSERT_NE(PageChrome::of(&host)->modifier().trailing, nullptr);
    qobject_cast<QAbstractButton*>(PageChrome::of(&host)->modifier().trailing.data())->click();
    EXPECT_EQ(disk.calls.back(), "review documents");
    view->toggleMark();
    EXPECT_TRUE(scan.selection().paths.empty());
    EXPECT_EQ(view->leftPane()->caption()->text(), "You're looking at");
    view->applyChrome(&host);
    EXPECT_EQ(PageChrome::of(&host)->modifier().trailing, nullptr);

    // The right-hand file, plan 3, takes the focus and can't be compared with itself, so the
    // highest of the rest, plan 2, moves opposite.
    view->compareFromRight();
    EXPECT_EQ(view->focus()->path, kDocs + "/plan 3.pdf");
    EXPECT_EQ(view->comparedFile()->path, kDocs + "/plan 2.pdf");
    view->chips()[1]->click();
    EXPECT_EQ(view->focus()->path, kDocs + "/plan 2.pdf");

    // Drops the earlier review call, so the list below holds the reveals alone. They follow the
    // family's file order, not that of the chips.
    disk.calls.clear();
    view->showAllInFiles();
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"reveal " + kDocs + "/plan 3.pdf", "reveal " + kDocs + "/plan.pdf",
                                                    "reveal " + kDocs + "/plan 2.pdf"}));
}

TEST_F(DocumentVersionsViewTest, AChipMovesTheFocusOnTheSpringAndCompareFromThisOneAtOnce) {
    DocumentDuplicateSet family{"plan", DuplicateKind::versions,
                                {candidate(kDocs + "/plan.pdf", 100), candidate(kDocs + "/plan 2.pdf", 200),
                                 candidate(kDocs + "/plan 3.pdf", 300)}};
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "with motion");
        auto view = versions(family, reduceMotion);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->compareFromRight();
        EXPECT_EQ(view->focus()->path, kDocs + "/plan 3.pdf");
        // Checked before the chip is clicked, since with motion that click puts an effect on the
        // comparison.
        EXPECT_EQ(view->comparison()->graphicsEffect(), nullptr);

        view->chips()[1]->click();
        EXPECT_EQ(view->focus()->path, kDocs + "/plan 2.pdf");
        auto* fade = MotionEffect::find(view->comparison());
        if (reduceMotion) {
            EXPECT_EQ(fade, nullptr);
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->crossfadeAnimation().timing(), tokens::snapSpring);
            EXPECT_EQ(fade->crossfadeAnimation().state(), QAbstractAnimation::Running);
        }
    }
}

TEST_F(DocumentVersionsViewTest, IdenticalCopiesAndAFamilyOfOne) {
    DocumentSurvey made;
    made.files = {candidate(kDocs + "/a.txt", 9), candidate("/h/Backup/a.txt", 9)};
    made.digests = {{made.files[0].path, "9-x"}, {made.files[1].path, "9-x"}};
    // Set before the view is built, so that the equal digests of the two files are already in the
    // scan state.
    scan.setDocuments(made);
    DocumentDuplicateSet copies{"a.txt", DuplicateKind::exactCopies, made.files};
    auto view = versions(copies);
    EXPECT_EQ(view->verdict(), VersionVerdict::identical);
    ASSERT_NE(view->evidence(), nullptr);
    for (const auto& row : view->evidence()->shownRows()) EXPECT_TRUE(row.same) << row.label.toStdString();
    EXPECT_EQ(view->evidence()->shownRows()[1].left, "Read right through");
    EXPECT_EQ(view->chips()[0]->lines().back(), "= a.txt");

    // With one member there is nothing to compare: no evidence is built and a note is shown, but
    // the chip is still there and focused.
    DocumentDuplicateSet one{"solo.txt", DuplicateKind::exactCopies, {candidate(kDocs + "/solo.txt", 3)}};
    auto single = versions(one);
    EXPECT_EQ(single->evidence(), nullptr);
    ASSERT_NE(single->onlyOneNote(), nullptr);
    EXPECT_EQ(single->onlyOneNote()->text(), "There's only one file in this family.");
    ASSERT_EQ(single->chips().size(), 1u);
    EXPECT_TRUE(single->chips()[0]->isFocused());
}

TEST_F(DocumentVersionsViewTest, PageCountsComeForTheComparedPdfsOnly) {
    test::TempFolder folder;
    const std::string shortOne = test::writePdf(folder / "report.pdf", 2);
    const std::string longOne = test::writePdf(folder / "report 2.pdf", 5);
    const std::string text = folder.write("report 3.txt", "words");
    // Built by hand, because grouping by name would keep the text file out: different extensions
    // never share a version family.
    DocumentDuplicateSet family{"report", DuplicateKind::versions,
                                {candidate(shortOne, 10), candidate(longOne, 20), candidate(text, 5)}};
    auto view = versions(family);
    view->show();
    // Only report.pdf gets a count at first, because the file opposite is report 3.txt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pages().size() == 1; }, 5000));
    // plan.pdf against the highest version: the text file, which has no count.
    EXPECT_EQ(view->pages().at(shortOne), 2);
    view->focusOn(family.files[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pages().size() == 2; }, 5000));
    EXPECT_EQ(view->pages().at(longOne), 5);
    ASSERT_NE(view->evidence(), nullptr);
    const auto rows = view->evidence()->shownRows();
    // report 2 against the text file: only one side has a count, so no Pages row.
    EXPECT_EQ(rows.size(), 2u);
    view->focusOn(family.files[0]);
    // Gives a needless further request time to show up before the requests are counted: one from
    // the start and one for each of the two changes of focus.
    QTest::qWait(50);
    // Counted files are never asked again; the text file is, each time it comes into the comparison.
    ASSERT_EQ(view->countRequests().size(), 3u);
    EXPECT_EQ(view->countRequests()[2], std::vector<std::string>{text});
}

TEST(VersionPageCountsTest, TheCounterSkipsLargeFilesAndStops) {
    test::TempFolder folder;
    const std::string pdf = test::writePdf(folder / "a.pdf", 3);
    const std::string misnamed = folder.write("b.pdf", "not a pdf");
    const std::string other = test::writePdf(folder / "c.txt", 1);
    // Only a.pdf is counted: b.pdf has the ending but not the content, c.txt the content but not
    // the ending. A default stop token never asks for a stop.
    EXPECT_EQ(countPdfPages({pdf, misnamed, other}, {}, kMaxCountedPdfBytes), (std::map<std::string, int>{{pdf, 3}}));
    EXPECT_TRUE(countPdfPages({pdf}, {}, 10).empty());
    std::stop_source stopped;
    // The stop is requested before the call, so not even the first file is counted.
    stopped.request_stop();
    EXPECT_TRUE(countPdfPages({pdf}, stopped.get_token(), kMaxCountedPdfBytes).empty());
}

}  // namespace
}  // namespace documentVersionsViewTest
}  // namespace vantry
