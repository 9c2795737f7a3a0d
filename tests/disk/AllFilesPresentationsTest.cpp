// Every presentation of All Files shows what the ticked questions answer:
// a tick recomposes the page and the list, icons, columns and gallery each
// show the new rows, not the ones from before the tick.
#include "AllFilesFixture.h"

#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileColumns.h"
#include "disk/views/DiskFileGallery.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"

#include <algorithm>

namespace vantry {
namespace allFilesPresentationsTest {
namespace {

// The file paths the presentation on screen holds, sorted.
std::vector<std::string> shownPaths(const DiskFileBrowser& browser) {
    std::vector<std::string> paths;
    if (const DiskFileList* list = browser.list()) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (const DiskFileRow* file = list->model()->fileAt(row)) paths.push_back(file->path());
    } else if (const DiskFileGrid* grid = browser.grid()) {
        for (const std::string& path : grid->orderedPaths())
            if (grid->tileRow(path)) paths.push_back(path);
    } else if (const DiskFileColumns* columns = browser.columns()) {
        for (const auto& folder : columns->folders())
            for (const DiskFileRow& row : folder.rows) paths.push_back(row.path());
    } else if (const DiskFileGallery* gallery = browser.gallery()) {
        for (const DiskFileRow& row : gallery->rows()) paths.push_back(row.path());
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

class AllFilesPresentations : public test::AllFilesFixture, public ::testing::WithParamInterface<DiskBrowseView> {
protected:
    // The chosen presentation is kept across launches: the next test finds
    // the list, as a first launch does.
    void TearDown() override {
        scan.setBrowseView(DiskBrowseView::list);
        test::AllFilesFixture::TearDown();
    }

    // Ticks (or unticks) a question and waits until the presentation holds
    // the composed files.
    std::vector<std::string> tick(DiskAllFilesView& view, const UUID& question) {
        const int applied = view.compositionsApplied();
        test::click(view.rail()->questionBox(question));
        EXPECT_TRUE(composedSince(view, applied));
        EXPECT_TRUE(showsComposition(view));
        std::vector<std::string> composed;
        for (const auto& file : view.composed().files()) composed.push_back(file.id());
        std::sort(composed.begin(), composed.end());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPaths(*view.browser()) == composed; }, 5'000))
            << "the browser never showed the composed files";
        return shownPaths(*view.browser());
    }
};

TEST_P(AllFilesPresentations, ShowWhatTheTickedQuestionsAnswer) {
    scan.setBrowseView(GetParam());
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    ASSERT_TRUE(showsComposition(*view));
    ASSERT_EQ(view->browser()->view(), GetParam());
    EXPECT_EQ(shownPaths(*view->browser()),
              (std::vector<std::string>{"/h/Downloads/notes.txt", "/h/Downloads/old.iso", "/h/Movies/trip.mov"}));

    const UUID never = Scan::neverOpened().id;
    const UUID yearAgo = Scan::overAYearAgo(kAllFilesYearSeconds).id;
    struct Step {
        UUID question;
        std::vector<std::string> shown;
    };
    const Step steps[] = {
        {never, {"/h/Downloads/old.iso"}},
        {yearAgo, {"/h/Downloads/old.iso", "/h/Movies/trip.mov"}},
        {never, {"/h/Movies/trip.mov"}},
        {yearAgo, {"/h/Downloads/notes.txt", "/h/Downloads/old.iso", "/h/Movies/trip.mov"}},
    };
    for (const Step& step : steps) EXPECT_EQ(tick(*view, step.question), step.shown);
}

INSTANTIATE_TEST_SUITE_P(EachView, AllFilesPresentations,
                         ::testing::Values(DiskBrowseView::list, DiskBrowseView::icons, DiskBrowseView::columns,
                                           DiskBrowseView::gallery),
                         [](const ::testing::TestParamInfo<DiskBrowseView>& info) {
                             return DiskBrowseControls::title(info.param).toStdString();
                         });

}  // namespace
}  // namespace allFilesPresentationsTest
}  // namespace vantry
