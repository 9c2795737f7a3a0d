#include "DiskTestSupport.h"

#include "disk/FolderFacts.h"
#include "disk/FolderTotal.h"
#include "disk/OwnFileFinding.h"
#include "disk/OwnFileGroup.h"
#include "disk/OwnFileRelatives.h"
#include "disk/OwnFilesRow.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace ownDocumentsModelTest {
namespace {

using namespace std::chrono_literals;
using test::candidate;

// 2024-03-15 12:00 UTC.
const Date kNow = Date(std::chrono::seconds(1'710'504'000));

FileCandidate document(const std::string& path, LastOpened opened, std::optional<int> uses = std::nullopt,
                       std::optional<Date> created = std::nullopt, std::int64_t bytes = 100) {
    FileCandidate file = candidate(path, bytes);
    file.lastOpened = opened;
    file.useCount = uses;
    file.created = created;
    return file;
}

TEST(OwnDocumentsModelTest, FolderFactsNeedTwoFilesToSayAnything) {
    const auto at = [](auto ago) { return LastOpened::at(kNow - ago); };
    struct Case {
        const char* label;
        std::vector<LastOpened> files;
        bool noneEverOpened;
        bool dormant;
    };
    const std::vector<Case> cases{
        {"one never-opened file", {LastOpened::never()}, false, false},
        {"two never-opened files", {LastOpened::never(), LastOpened::never()}, true, false},
        {"never and unmeasured", {LastOpened::never(), LastOpened::unmeasured()}, false, false},
        {"two opened 366 days ago", {at(366 * 24h), at(366 * 24h)}, false, true},
        {"one of them 300 days ago", {at(366 * 24h), at(300 * 24h)}, false, false},
        {"nothing dated", {LastOpened::never(), LastOpened::unmeasured()}, false, false},
    };
    for (const auto& c : cases) {
        std::vector<FileCandidate> files;
        for (std::size_t index = 0; index < c.files.size(); ++index) {
            files.push_back(document("/d/f" + std::to_string(index), c.files[index]));
        }
        auto facts = FolderFacts::byFolder(files, kNow);
        ASSERT_EQ(facts.size(), 1u) << c.label;
        EXPECT_EQ(facts.at("/d").noneEverOpened, c.noneEverOpened) << c.label;
        EXPECT_EQ(facts.at("/d").dormant, c.dormant) << c.label;
        EXPECT_EQ(facts.at("/d").files, static_cast<int>(c.files.size())) << c.label;
    }
}

TEST(OwnDocumentsModelTest, FolderTotalsRollUpToTheRootOrToTheTopOfTheDisk) {
    test::ScopedIcuLocale locale("en_US");
    const std::vector<FileCandidate> files{candidate("/h/Documents/top.txt", 1'000'000),
                                           candidate("/h/Documents/a/b/deep.txt", 500'000),
                                           candidate("/h/Elsewhere/out.txt", 7)};
    auto totals = FolderTotal::rollUp(files, "/h/Documents/");
    EXPECT_EQ(totals.at("/h/Documents"), (FolderTotal{1'500'000, 2}));
    EXPECT_EQ(totals.at("/h/Documents/a"), (FolderTotal{500'000, 1}));
    EXPECT_EQ(totals.at("/h/Documents/a/b"), (FolderTotal{500'000, 1}));
    EXPECT_EQ(totals.at("/h/Elsewhere"), (FolderTotal{7, 1}));
    EXPECT_EQ(totals.at("/h"), (FolderTotal{7, 1}));
    EXPECT_EQ(totals.at("/"), (FolderTotal{7, 1}));
    EXPECT_FALSE(totals.contains("/h/Documents/a/b/deep.txt"));
    EXPECT_EQ(totals.at("/h/Documents").label(), "1.5 MB · 2 files");
    EXPECT_EQ((FolderTotal{-3, 1}).label(), "0 bytes · 1 file");
}

TEST(OwnDocumentsModelTest, EveryDocumentGetsThePlainSentenceOfTheFirstRuleThatApplies) {
    test::ScopedIcuLocale locale("en_US");
    const Date created = kNow - 800 * 24h;
    const FolderFacts neverFolder{200, 2, true, false};
    const FolderFacts dormantFolder{200, 2, false, true};
    struct Case {
        const char* label;
        FileCandidate file;
        std::optional<FolderFacts> folder;
        std::optional<FileTwin> twin;
        std::string sentence;
        bool explained;
    };
    const std::vector<Case> cases{
        {"twin", document("/d/a", LastOpened::never(), 0, std::nullopt, 0), std::nullopt,
         FileTwin{"old.pdf", 1}, "The same file as old.pdf, byte for byte", true},
        {"two twins", document("/d/a", LastOpened::never()), std::nullopt, FileTwin{"2 others", 2},
         "The same file as 2 others, byte for byte", true},
        {"empty", document("/d/a", LastOpened::never(), 0, std::nullopt, 0), std::nullopt, std::nullopt,
         "Empty — nothing in it", true},
        {"never, folder never opened", document("/d/a", LastOpened::never()), neverFolder, std::nullopt,
         "Inside a folder you never open", true},
        {"never", document("/d/a", LastOpened::never()), std::nullopt, std::nullopt,
         "Never opened since it was saved", true},
        {"use count 0 with a date", document("/d/a", LastOpened::at(kNow - 24h), 0), std::nullopt, std::nullopt,
         "Never opened since it was saved", true},
        {"once, 23 h after saving", document("/d/a", LastOpened::at(created + 23h), 1, created), std::nullopt,
         std::nullopt, "Opened once, when you saved it", true},
        {"once, 2 days later", document("/d/a", LastOpened::at(created + 48h), 1, created), std::nullopt,
         std::nullopt, "Opened once, in January 2022", false},
        {"five times, long ago", document("/d/a", LastOpened::at(kNow - 500 * 24h), 5), dormantFolder, std::nullopt,
         "Opened 5 times, last in November 2022", false},
        {"many times", document("/d/a", LastOpened::at(kNow - 24h), 1234), std::nullopt, std::nullopt,
         "Opened 1,234 times, last in March 2024", false},
        {"400 days, dormant folder", document("/d/a", LastOpened::at(kNow - 400 * 24h)), dormantFolder,
         std::nullopt, "In a folder nothing has been opened in for a year", true},
        {"400 days", document("/d/a", LastOpened::at(kNow - 400 * 24h)), std::nullopt, std::nullopt,
         "Not opened since February 2023", false},
        {"ten days", document("/d/a", LastOpened::at(kNow - 240h)), dormantFolder, std::nullopt,
         "Last opened in March 2024", false},
        {"no record", document("/d/a", LastOpened::unmeasured()), std::nullopt, std::nullopt,
         "The system has no record of this one", true},
    };
    for (const auto& c : cases) {
        auto finding = OwnFileFinding::make(c.file, c.folder, c.twin, kNow);
        EXPECT_EQ(finding.sentence, c.sentence) << c.label;
        EXPECT_EQ(finding.explanation.has_value(), c.explained) << c.label;
    }

    // All at once: each file with its folder's facts and its twin.
    const std::vector<FileCandidate> files{document("/n/a", LastOpened::never()), document("/n/b", LastOpened::never()),
                                           document("/m/c", LastOpened::never())};
    auto findings = OwnFileFinding::all(files, FolderFacts::byFolder(files, kNow), {{"/m/c", FileTwin{"b", 1}}}, kNow);
    EXPECT_EQ(findings.at("/n/a").sentence, "Inside a folder you never open");
    EXPECT_EQ(findings.at("/m/c").sentence, "The same file as b, byte for byte");
}

class OwnFileGroupsTest : public ::testing::Test {
protected:
    // Four copies of a report in one folder, two copies of a photo in two
    // folders, three versions of a thesis and one lone file.
    void SetUp() override {
        for (const char* name : {"report.pdf", "report (1).pdf", "report (2).pdf", "report (3).pdf"}) {
            files.push_back(document(std::string("/D/") + name, LastOpened::at(kNow - 29 * 24h), std::nullopt,
                                     std::nullopt, 4000));
            digests[files.back().path] = "4000-aaa";
        }
        files.push_back(document("/D/photo.jpg", LastOpened::never(), std::nullopt, kNow - 30 * 24h, 900));
        files.push_back(document("/D/Old/photo.jpg", LastOpened::never(), std::nullopt, std::nullopt, 900));
        digests["/D/photo.jpg"] = digests["/D/Old/photo.jpg"] = "900-bbb";
        for (const char* name : {"Thesis v1.docx", "Thesis v2.docx", "Thesis final.docx"}) {
            files.push_back(document(std::string("/D/") + name, LastOpened::unmeasured(), std::nullopt, std::nullopt, 50));
        }
        files.push_back(document("/D/lone.txt", LastOpened::never(), std::nullopt, std::nullopt, 10));
        groups = OwnFileGroup::groups(files, digests, "Documents");
    }

    const OwnFileGroup& group(OwnFileGroup::Kind kind, const std::string& title) const {
        for (const auto& g : groups) {
            if (g.kind == kind && g.title == title) return g;
        }
        throw std::runtime_error("no group " + title);
    }

    std::vector<FileCandidate> files;
    DocumentDigests digests;
    std::vector<OwnFileGroup> groups;
};

TEST_F(OwnFileGroupsTest, CopiesInOneFolderComeWithADecision) {
    const auto& reports = group(OwnFileGroup::Kind::copies, "report.pdf");
    ASSERT_TRUE(reports.decision);
    EXPECT_EQ(reports.decision->title, "Keep One, Review 3");
    EXPECT_EQ(reports.decision->keeps, "report.pdf");
    EXPECT_EQ(reports.decision->picks,
              (std::vector<std::string>{"/D/report (1).pdf", "/D/report (2).pdf", "/D/report (3).pdf"}));
    EXPECT_EQ(reports.subtitle(kNow), "4 copies, same file · newest 29 days ago");

    const auto& photos = group(OwnFileGroup::Kind::copies, "photo.jpg");
    EXPECT_FALSE(photos.decision);
    EXPECT_EQ(photos.subtitle(kNow), "2 copies, same file, in 2 folders · newest February 2024");

    const auto& rest = groups.back();
    EXPECT_EQ(rest.id, "rest");
    EXPECT_EQ(rest.title, "Everything else in Documents");
    EXPECT_EQ(rest.files.size(), 1u);
    EXPECT_EQ(rest.subtitle(kNow), "1 file");
    EXPECT_EQ(OwnFileGroup::familyIDs(groups).size(), groups.size() - 1);
}

TEST_F(OwnFileGroupsTest, TwoCopiesGiveTheDecisionForTheOther) {
    std::vector<FileCandidate> pair{files[0], files[1]};
    auto only = OwnFileGroup::groups(pair, digests, "Documents");
    ASSERT_EQ(only.size(), 1u);  // every file is in a family: no everything-else group
    ASSERT_TRUE(only[0].decision);
    EXPECT_EQ(only[0].decision->title, "Keep One, Review the Other");
    auto none = OwnFileGroup::groups({files.back()}, {}, "Documents");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].kind, OwnFileGroup::Kind::everythingElse);
}

TEST_F(OwnFileGroupsTest, RelativesSayOlderOnlyWhenEveryOtherVersionIsOlder) {
    const auto& thesis = group(OwnFileGroup::Kind::versions, "thesis");
    EXPECT_EQ(thesis.subtitle(kNow), "3 versions");  // nobody dated any of them
    const auto relativesOf = [&](const std::string& name) {
        return OwnFileRelatives::make(document("/D/" + name, LastOpened::unmeasured()), thesis);
    };
    EXPECT_EQ(relativesOf("Thesis v2.docx")->sentence, "2 older versions");  // "final" carries no number
    EXPECT_EQ(relativesOf("Thesis v1.docx")->sentence, "2 other versions");
    EXPECT_EQ(relativesOf("Thesis final.docx")->sentence, "2 other versions");
    EXPECT_EQ(relativesOf("Thesis v2.docx")->paths.size(), 2u);

    const auto& reports = group(OwnFileGroup::Kind::copies, "report.pdf");
    EXPECT_EQ(OwnFileRelatives::make(files[0], reports)->sentence, "3 other copies, the same file");
    EXPECT_EQ(OwnFileRelatives::make(files[0], groups.back()), std::nullopt);
    EXPECT_EQ(OwnFileRelatives::make(files[0], std::nullopt), std::nullopt);
}

TEST_F(OwnFileGroupsTest, AWholeFamilySelectedIsRecognised) {
    const auto& photos = group(OwnFileGroup::Kind::copies, "photo.jpg");
    EXPECT_EQ(OwnFileGroup::matching({}, groups), std::nullopt);
    EXPECT_EQ(OwnFileGroup::matching({"/D/Old/photo.jpg", "/D/photo.jpg"}, groups), photos);
    EXPECT_EQ(OwnFileGroup::matching({"/D/Thesis v1.docx", "/D/Thesis v2.docx"}, groups), std::nullopt);
    EXPECT_EQ(OwnFileGroup::matching({"/D/lone.txt"}, groups), std::nullopt);
}

TEST(OwnDocumentsModelTest, RelativeDaysAndRowKeys) {
    test::ScopedIcuLocale locale("en_US");
    EXPECT_EQ(relativeDay(kNow - 1h, kNow), "today");
    EXPECT_EQ(relativeDay(kNow - 36h, kNow), "yesterday");
    EXPECT_EQ(relativeDay(kNow - 29 * 24h, kNow), "29 days ago");
    EXPECT_EQ(relativeDay(kNow - 30 * 24h, kNow), "February 2024");
    EXPECT_EQ(relativeDay(kNow + 48h, kNow), "March 2024");

    OwnFilesRow row;
    row.name = "Report.PDF";
    row.finding = "Never Opened";
    EXPECT_EQ(row.nameKey(), "report.pdf");
    EXPECT_EQ(row.findingKey(), "never opened");
    row.lastOpened = LastOpened::never();
    EXPECT_EQ(row.lastOpenedKey(), distantPast());
    row.lastOpened = LastOpened::at(kNow);
    EXPECT_EQ(row.lastOpenedKey(), kNow);
}

}  // namespace
}  // namespace ownDocumentsModelTest
}  // namespace vantry
