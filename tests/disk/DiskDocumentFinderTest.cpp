#include "disk/DiskDocumentFinder.h"

#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace vantry {
namespace diskDocumentFinderTest {
namespace {

using Stage = DocumentSurveyProgress::Stage;

struct Report {
    Stage stage;
    int done;
    int total;
    friend bool operator==(const Report&, const Report&) = default;
};

// Reports arrive on the survey's threads.
struct Recorder {
    std::mutex mutex;
    std::vector<Report> reports;

    DiskDocumentFinder::Progress callback() {
        return [this](Stage stage, int done, int total) {
            std::lock_guard lock(mutex);
            reports.push_back({stage, done, total});
        };
    }
};

// "kind:name,name" per family, members sorted: the walk's order is its own.
std::vector<std::string> familyMembers(const DocumentSurvey& survey) {
    std::vector<std::string> families;
    for (const auto& family : survey.duplicates) {
        std::vector<std::string> names;
        for (const auto& file : family.files) names.push_back(file.name);
        std::sort(names.begin(), names.end());
        std::string text = std::string(rawValue(family.kind)) + ":";
        for (std::size_t index = 0; index < names.size(); ++index) text += (index > 0 ? "," : "") + names[index];
        families.push_back(text);
    }
    std::sort(families.begin(), families.end());
    return families;
}

TEST(DiskDocumentFinderTest, SurveysARealFolder) {
    test::TempFolder documents;
    const std::string same(5000, 'x');
    documents.write("Report.pdf", same);
    documents.write("Old/Report copy.pdf", same);
    documents.write("Thesis V1.docx", "first draft of the thesis");
    documents.write("Thesis V2.docx", "second draft, a little longer");
    documents.write("Photos/IMG_0042.jpg", "picture one");
    documents.write("Photos/IMG_0043.jpg", "picture two");  // same length, other bytes
    documents.write(".hidden", "twin");
    documents.write("Deep/.hidden", "twin");
    documents.write("empty.txt", "");
    documents.write("Essay.pages/Index.xml", std::string(3000, 'p'));
    documents.write("Essay.pages/Data/preview.jpg", std::string(3000, 'q'));

    Recorder recorder;
    Log::clearRecent();
    DiskDocumentFinder finder;
    DocumentSurvey survey = finder.runSurvey(documents.path(), FileTypes::absent(), recorder.callback());

    std::vector<std::string> names;
    for (const auto& file : survey.files) {
        names.push_back(file.path.substr(documents.path().size() + 1));
        EXPECT_EQ(file.category, DiskCategoryID::documents);
        EXPECT_FALSE(file.isDirectory);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Deep/.hidden", "Essay.pages", "Old/Report copy.pdf",
                                               "Photos/IMG_0042.jpg", "Photos/IMG_0043.jpg", "Report.pdf",
                                               "Thesis V1.docx", "Thesis V2.docx"}));
    EXPECT_EQ(survey.kinds.size(), survey.files.size());
    // Digests only for documents with a byte-identical twin.
    EXPECT_EQ(survey.digests.size(), 4u);
    EXPECT_EQ(survey.digests.at(documents / "Report.pdf"), survey.digests.at(documents / "Old/Report copy.pdf"));
    EXPECT_TRUE(survey.digests.at(documents / "Report.pdf").starts_with("5000-"));
    EXPECT_FALSE(survey.digests.contains(documents / "Photos/IMG_0042.jpg"));
    // The photos are no versions; the theses are.
    EXPECT_EQ(familyMembers(survey),
              (std::vector<std::string>{"exactCopies:.hidden,.hidden", "exactCopies:Report copy.pdf,Report.pdf",
                                        "versions:Thesis V1.docx,Thesis V2.docx"}));
    EXPECT_EQ(survey.unreadableLocations, 0);

    std::lock_guard lock(recorder.mutex);
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.front(), (Report{Stage::listing, 9, 0}));  // the walk's closing report
    auto comparing = std::find_if(recorder.reports.begin(), recorder.reports.end(),
                                  [](const Report& report) { return report.stage == Stage::comparing; });
    ASSERT_NE(comparing, recorder.reports.end());
    EXPECT_EQ(*comparing, (Report{Stage::comparing, 0, 9}));
    auto lines = Log::recent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogRecord& line) {
        return line.category == "disk" && line.message == "documents survey: 9 files, 3 duplicate sets";
    }));
}

TEST(DiskDocumentFinderTest, AStopBeforeTheWorkBeganHolds) {
    test::TempFolder documents;
    documents.write("a.txt", "same");
    documents.write("b.txt", "same");
    DiskDocumentFinder finder;
    finder.cancel();
    Recorder recorder;
    DocumentSurvey survey = finder.runSurvey(documents.path(), FileTypes::absent(), recorder.callback());
    EXPECT_EQ(survey, DocumentSurvey{});
    EXPECT_TRUE(finder.isCancelled());
    std::lock_guard lock(recorder.mutex);
    EXPECT_TRUE(std::none_of(recorder.reports.begin(), recorder.reports.end(),
                             [](const Report& report) { return report.stage == Stage::comparing; }));
}

TEST(DiskDocumentFinderTest, AStopDuringTheListingEndsItEmpty) {
    test::TempFolder documents;
    for (int index = 0; index < 600; ++index) {
        documents.write("Folder " + std::to_string(index % 7) + "/note " + std::to_string(index) + ".txt", "same text");
    }
    DiskDocumentFinder finder;
    std::mutex mutex;
    std::vector<Report> reports;
    DocumentSurvey survey = finder.runSurvey(documents.path(), FileTypes::absent(), [&](Stage stage, int done, int total) {
        std::lock_guard lock(mutex);
        reports.push_back({stage, done, total});
        if (stage == Stage::listing) finder.cancel();
    });
    EXPECT_EQ(survey, DocumentSurvey{});
    std::lock_guard lock(mutex);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), (Report{Stage::listing, 256, 0}));
    EXPECT_LT(reports.back().done, 600);
    EXPECT_TRUE(std::none_of(reports.begin(), reports.end(),
                             [](const Report& report) { return report.stage == Stage::comparing; }));
}

TEST(DiskDocumentFinderTest, AMissingFolderSurveysToNothing) {
    test::TempFolder parent;
    DiskDocumentFinder finder;
    DocumentSurvey survey = finder.runSurvey(parent / "Documents", FileTypes::absent(), {});
    EXPECT_TRUE(survey.files.empty());
    EXPECT_TRUE(survey.duplicates.empty());
    EXPECT_FALSE(finder.isCancelled());
}

}  // namespace
}  // namespace diskDocumentFinderTest
}  // namespace vantry
