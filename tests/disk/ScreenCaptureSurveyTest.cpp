#include "DiskScanFixture.h"

#include "disk/DiskScreenshotFinder.h"
#include "disk/ScreenCapture.h"
#include "disk/ScreenCaptureSurvey.h"
#include "platform/qt/QtFileTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace vantry {
namespace screenCaptureSurveyTest {
namespace {

using namespace std::chrono_literals;

// The real registry, with the image header the test decides.
class HeaderTypes final : public FileTypes {
public:
    std::optional<ImageHeader> header;
    std::optional<ContentType> typeForExtension(std::string_view extension) const override {
        return QtFileTypes::shared().typeForExtension(extension);
    }
    std::optional<ContentType> typeOfFile(const std::string& path) const override {
        return QtFileTypes::shared().typeOfFile(path);
    }
    bool conforms(std::string_view identifier, Family family) const override {
        return QtFileTypes::shared().conforms(identifier, family);
    }
    std::optional<ImageHeader> imageHeader(const std::string&) const override { return header; }
};

FileCandidate candidateAt(const std::string& path) {
    FileCandidate file;
    file.path = path;
    file.name = path.substr(path.rfind('/') + 1);
    file.category = DiskCategoryID::screenshots;
    return file;
}

TEST(ScreenCaptureSurveyTest, CaptureFoldersAreTheDesktopTheSetFolderAndWhereLinuxSavesThem) {
    test::DiskScanFixture fixture;
    auto& home = fixture.home;
    home.mkdir("Desktop");
    home.mkdir("Captures");
    home.mkdir("Pictures/Screenshots");
    home.mkdir("Videos");
    home.write(".config/user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    const auto& places = fixture.places();
    struct Case {
        std::optional<std::string> configured;
        std::vector<std::string> expected;  // relative to home
    };
    const std::vector<Case> cases{
        {std::nullopt, {"Desktop", "Pictures", "Pictures/Screenshots", "Videos"}},
        {home / "Desktop", {"Desktop", "Pictures", "Pictures/Screenshots", "Videos"}},
        {"~/Captures", {"Desktop", "Captures", "Pictures", "Pictures/Screenshots", "Videos"}},
        {"~/Nowhere", {"Desktop", "Pictures", "Pictures/Screenshots", "Videos"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const auto& relative : c.expected) expected.push_back(home / relative);
        EXPECT_EQ(ScreenCaptureSurvey::locations(places, c.configured), expected) << c.configured.value_or("-");
    }
}

TEST(ScreenCaptureSurveyTest, ACaptureIsAnImageOrVideoNamedTheWayTheDesktopNamesThem) {
    const auto& types = QtFileTypes::shared();
    struct Case {
        const char* name;
        bool capture;
    };
    const std::vector<Case> cases{
        {"Screenshot from 2024-05-01 10-11-12.png", true},
        {"Screencast from 2024-05-01 10:11:12.webm", true},
        {"Screenshot_20240501_101112.png", true},
        {"Screenshot from 2024-05-01.gif", true},
        {"Screenshot from 2024-05-01.txt", false},  // named so, but no picture
        {"screenshot from 2024-05-01.png", false},
        {"Bildschirmfoto vom 2024-05-01.png", false},  // localized names are not recognised
        {"My Screenshot from 2024.png", false},
        {"holiday.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenCapture::isScreenCapture(std::string("/home/u/Desktop/") + c.name, types), c.capture)
            << c.name;
    }
}

TEST(ScreenCaptureSurveyTest, TheRecordCarriesTheShapeAndWhetherItMoves) {
    test::TempFolder folder;
    const auto wide = folder / "Screenshot from 2024-05-01 10-00-00.png";
    test::DiskScanFixture::writeImage(wide, 1920, 1080);
    auto capture = ScreenCapture::make(candidateAt(wide), QtFileTypes::shared());
    ASSERT_TRUE(capture);
    EXPECT_DOUBLE_EQ(capture->aspect, 0.5625);
    EXPECT_FALSE(capture->isMovie);
    EXPECT_EQ(capture->captureType, std::nullopt);

    HeaderTypes noWidth;
    noWidth.header = ImageHeader{0, 1080};
    EXPECT_DOUBLE_EQ(ScreenCapture::make(candidateAt(wide), noWidth)->aspect, 1.0);
    noWidth.header = std::nullopt;
    EXPECT_DOUBLE_EQ(ScreenCapture::make(candidateAt(wide), noWidth)->aspect, 1.0);

    struct Case {
        const char* name;
        bool movie;
    };
    for (const auto& c : std::vector<Case>{{"Screencast from 2024.MOV", true},
                                          {"Screencast from 2024.webm", true},
                                          {"Screenshot from 2024.gif", false}}) {
        auto record = ScreenCapture::make(candidateAt(folder / c.name), QtFileTypes::shared());
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->isMovie, c.movie) << c.name;
    }
    EXPECT_EQ(ScreenCapture::make(candidateAt(folder / "notes.png"), QtFileTypes::shared()), std::nullopt);
    EXPECT_EQ(ScreenCaptureSurvey::title({*capture}), "Screenshots");
    auto movie = *capture;
    movie.isMovie = true;
    EXPECT_EQ(ScreenCaptureSurvey::title({*capture, movie}), "Screenshots & recordings");
}

TEST(ScreenCaptureSurveyTest, NeverOpenedMeansNoLookWithinAMinuteOfTheCapture) {
    const Date taken = Date(std::chrono::seconds(1'700'000'000));
    struct Case {
        const char* label;
        LastOpened opened;
        std::optional<Date> created;
        bool kept;
    };
    const std::vector<Case> cases{
        {"never", LastOpened::never(), taken, true},
        {"59 s later", LastOpened::at(taken + 59s), taken, true},
        {"60 s later", LastOpened::at(taken + 60s), taken, false},
        {"stamped before it was made", LastOpened::at(taken - 10s), taken, true},
        {"unmeasured", LastOpened::unmeasured(), taken, false},
        {"opened, no creation date", LastOpened::at(taken), std::nullopt, false},
    };
    std::vector<ScreenCapture> captures;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        ScreenCapture capture;
        capture.candidate = candidateAt(std::string("/c/") + c.label);
        capture.candidate.lastOpened = c.opened;
        capture.candidate.created = c.created;
        captures.push_back(capture);
        if (c.kept) expected.push_back(capture.candidate.path);
    }
    std::vector<std::string> kept;
    for (const auto& capture : ScreenCapture::neverOpened(captures)) kept.push_back(capture.candidate.path);
    EXPECT_EQ(kept, expected);
}

TEST(ScreenCaptureSurveyTest, TheSurveyListsEachCaptureOnceNewestFirstAndReportsEvery32nd) {
    test::DiskScanFixture fixture;
    auto& home = fixture.home;
    home.mkdir("Desktop");
    // The Screenshots folder is walked twice, inside Pictures and on its own.
    for (int index = 0; index < 33; ++index) {
        test::DiskScanFixture::writeImage(home / ("Pictures/Screenshots/Screenshot_" + std::to_string(index) + ".png"),
                                          8, 8);
    }
    home.write("Pictures/Screenshots/notes.txt", "x");
    std::this_thread::sleep_for(20ms);
    const auto newest = home / "Desktop/Screenshot from 2030-01-01.png";
    test::DiskScanFixture::writeImage(newest, 8, 8);

    DiskScreenshotFinder finder(QtFileTypes::shared(), fixture.places());
    std::mutex mutex;
    std::vector<int> reported;
    auto survey = finder.survey([&](int found) {
        std::lock_guard lock(mutex);
        reported.push_back(found);
    });
    EXPECT_EQ(survey.roots, (std::vector<std::string>{home / "Desktop", home / "Pictures", home / "Pictures/Screenshots"}));
    ASSERT_EQ(survey.captures.size(), 34u);
    std::set<std::string> distinct;
    for (const auto& capture : survey.captures) distinct.insert(capture.candidate.path);
    EXPECT_EQ(distinct.size(), 34u);
    // Newest first where the file system keeps birth times.
    if (survey.captures[0].candidate.created) {
        EXPECT_EQ(survey.captures[0].candidate.path, newest);
    }
    EXPECT_EQ(reported, std::vector<int>{32});
}

TEST(ScreenCaptureSurveyTest, ACancelBeforeTheSurveyStartsHoldsAndEveryRootIsStillNamed) {
    test::DiskScanFixture fixture;
    fixture.home.mkdir("Desktop");
    test::DiskScanFixture::writeImage(fixture.home / "Desktop/Screenshot from 2024.png", 8, 8);
    test::DiskScanFixture::writeImage(fixture.home / "Pictures/Screenshot from 2024.png", 8, 8);
    DiskScreenshotFinder finder(QtFileTypes::shared(), fixture.places());
    finder.cancel();
    auto survey = finder.survey();
    EXPECT_TRUE(survey.captures.empty());
    EXPECT_EQ(survey.roots, (std::vector<std::string>{fixture.home / "Desktop", fixture.home / "Pictures"}));
}

}  // namespace
}  // namespace screenCaptureSurveyTest
}  // namespace vantry
