#include "DiskTestSupport.h"

#include "disk/OwnFilesGroupRows.h"
#include "disk/OwnerFirstName.h"
#include "files/DiskFormat.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace ownFilesRowsTest {
namespace {

using test::candidate;

const Date kNow = Date(std::chrono::seconds(1'710'504'000));

FileCandidate opened(const std::string& path, std::int64_t bytes, std::optional<int> daysAgo) {
    FileCandidate file = candidate(path, bytes);
    file.lastOpened = daysAgo ? LastOpened::at(kNow - std::chrono::hours(24 * *daysAgo)) : LastOpened::never();
    return file;
}

OwnFileGroup group(const std::string& id, OwnFileGroup::Kind kind, std::vector<FileCandidate> files) {
    OwnFileGroup result;
    result.id = id;
    result.title = id;
    result.kind = kind;
    result.files = std::move(files);
    return result;
}

std::vector<std::string> idsOf(const std::vector<OwnFilesRow>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    return ids;
}

class OwnFilesRowsTest : public ::testing::Test {
protected:
    std::vector<OwnFileGroup> groups{
        group("Budget", OwnFileGroup::Kind::versions,
              {opened("/h/Documents/Budget v2.xlsx", 300, 2), opened("/h/Documents/Budget v1.xlsx", 100, 400),
               opened("/h/Documents/Old/Résumé Budget.xlsx", 200, std::nullopt)}),
        group("rest", OwnFileGroup::Kind::everythingElse,
              {opened("/h/Documents/notes.txt", 10, 1), opened("/h/Documents/photo.png", 20, 30)}),
    };
    std::map<std::string, OwnFileFinding> findings{{"/h/Documents/notes.txt", {"Opened yesterday", std::nullopt}},
                                                   {"/h/Documents/photo.png", {"Zero", std::string("Why")}}};
};

TEST_F(OwnFilesRowsTest, SortingHappensInsideEachGroupAndGroupsKeepTheirOrder) {
    struct Case {
        const char* label;
        DiskFileSortOrder sort;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const std::vector<Case> cases{
        {"last opened, never first",
         {{DiskFileSortKey::lastOpened, true}},
         {"/h/Documents/Old/Résumé Budget.xlsx", "/h/Documents/Budget v1.xlsx", "/h/Documents/Budget v2.xlsx"},
         {"/h/Documents/photo.png", "/h/Documents/notes.txt"}},
        {"size descending",
         {{DiskFileSortKey::bytes, false}},
         {"/h/Documents/Budget v2.xlsx", "/h/Documents/Old/Résumé Budget.xlsx", "/h/Documents/Budget v1.xlsx"},
         {"/h/Documents/photo.png", "/h/Documents/notes.txt"}},
        {"name",
         {{DiskFileSortKey::name, true}},
         {"/h/Documents/Budget v1.xlsx", "/h/Documents/Budget v2.xlsx", "/h/Documents/Old/Résumé Budget.xlsx"},
         {"/h/Documents/notes.txt", "/h/Documents/photo.png"}},
        {"finding: no finding sorts first",
         {{DiskFileSortKey::reason, false}},
         {"/h/Documents/Budget v2.xlsx", "/h/Documents/Budget v1.xlsx", "/h/Documents/Old/Résumé Budget.xlsx"},
         {"/h/Documents/photo.png", "/h/Documents/notes.txt"}},
        {"no sort keeps the group's order",
         {},
         {"/h/Documents/Budget v2.xlsx", "/h/Documents/Budget v1.xlsx", "/h/Documents/Old/Résumé Budget.xlsx"},
         {"/h/Documents/notes.txt", "/h/Documents/photo.png"}},
    };
    for (const auto& c : cases) {
        const auto rows = OwnFilesGroupRows::build(groups, findings, c.sort, {}, kNow, "/h");
        ASSERT_EQ(rows.size(), 2u) << c.label;
        EXPECT_EQ(rows[0].heading.id, "group:Budget") << c.label;
        EXPECT_EQ(idsOf(rows[0].files), c.first) << c.label;
        EXPECT_EQ(idsOf(rows[1].files), c.second) << c.label;
    }
}

TEST_F(OwnFilesRowsTest, RowsCarryTheirFolderFindingAndTheHeadingTheWholeGroup) {
    const auto rows = OwnFilesGroupRows::build(groups, findings, {}, {}, kNow, "/h");
    const OwnFilesRow& heading = rows[0].heading;
    EXPECT_EQ(heading.bytes, 600);
    EXPECT_EQ(heading.lastOpened, LastOpened::unmeasured());
    EXPECT_EQ(heading.finding, groups[0].subtitle(kNow));
    EXPECT_FALSE(heading.subtitle);
    EXPECT_EQ(ownFileDateText(heading), "\u2014");
    const OwnFilesRow& resume = rows[0].files[2];
    EXPECT_EQ(resume.subtitle, "~/Documents/Old");
    EXPECT_EQ(resume.finding, "");
    EXPECT_FALSE(resume.explanation);
    EXPECT_EQ(rows[1].files[1].explanation, "Why");
    EXPECT_EQ(ownFileDateText(rows[0].files[2]), "\u2014");
    EXPECT_NE(ownFileDateText(rows[0].files[1]), "\u2014");
}

TEST_F(OwnFilesRowsTest, SearchNeedsEveryTermInTheFoldedNameAndKeepsTheHeadingTotal) {
    struct Case {
        const char* query;
        std::vector<std::vector<std::string>> files;
    };
    const std::vector<Case> cases{
        {"RESUME", {{"/h/Documents/Old/Résumé Budget.xlsx"}}},
        {"budget v2", {{"/h/Documents/Budget v2.xlsx"}}},
        {"budget zzz", {}},
        // The group's title alone never matches.
        {"rest", {}},
        {"o", {{"/h/Documents/notes.txt", "/h/Documents/photo.png"}}},
        {"e", {{"/h/Documents/Budget v2.xlsx", "/h/Documents/Budget v1.xlsx", "/h/Documents/Old/Résumé Budget.xlsx"},
               {"/h/Documents/notes.txt"}}},
    };
    for (const auto& c : cases) {
        const auto rows = OwnFilesGroupRows::build(groups, findings, {}, searchTokens(c.query), kNow, "/h");
        std::vector<std::vector<std::string>> files;
        for (const auto& shown : rows) files.push_back(idsOf(shown.files));
        EXPECT_EQ(files, c.files) << c.query;
    }
    const auto narrowed = OwnFilesGroupRows::build(groups, findings, {}, searchTokens("resume"), kNow, "/h");
    EXPECT_EQ(narrowed[0].heading.bytes, 600);
    // The heading stands for the hidden files too; a hidden file's own id stands for nothing.
    const auto paths = OwnFilesGroupRows::selectedPaths({"group:Budget", "/h/Documents/notes.txt"}, narrowed);
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_TRUE(OwnFilesGroupRows::selectedFileIDs({"group:Budget", "/h/Documents/Budget v1.xlsx"}, narrowed).empty());
    EXPECT_EQ(ownFilesSummary(narrowed, groups), "1 file · " + diskByteFormatter().string(200));
}

TEST_F(OwnFilesRowsTest, QuickLookChoosesInTableOrder) {
    const auto rows = OwnFilesGroupRows::build(groups, findings, {}, {}, kNow, "/h");
    const std::set<std::string> bothOpen{"group:Budget", "group:rest"};
    using Request = std::optional<std::pair<std::vector<std::string>, std::string>>;
    struct Case {
        const char* label;
        std::set<std::string> ids;
        std::set<std::string> expanded;
        Request request;
    };
    const std::vector<Case> cases{
        {"a closed heading of three walks those three",
         {"group:Budget"},
         {},
         Request({{"/h/Documents/Budget v2.xlsx", "/h/Documents/Budget v1.xlsx", "/h/Documents/Old/Résumé Budget.xlsx"},
                  "/h/Documents/Budget v2.xlsx"})},
        {"one file walks every open group from it",
         {"/h/Documents/notes.txt"},
         bothOpen,
         Request({{"/h/Documents/Budget v2.xlsx", "/h/Documents/Budget v1.xlsx", "/h/Documents/Old/Résumé Budget.xlsx",
                   "/h/Documents/notes.txt", "/h/Documents/photo.png"},
                  "/h/Documents/notes.txt"})},
        {"one file with nothing open walks nothing",
         {"/h/Documents/notes.txt"},
         {},
         Request({{}, "/h/Documents/notes.txt"})},
        {"two files in different groups, table order",
         {"/h/Documents/photo.png", "/h/Documents/Budget v1.xlsx"},
         bothOpen,
         Request({{"/h/Documents/Budget v1.xlsx", "/h/Documents/photo.png"}, "/h/Documents/Budget v1.xlsx"})},
        {"a heading and its own file choose each once",
         {"group:rest", "/h/Documents/notes.txt"},
         bothOpen,
         Request({{"/h/Documents/notes.txt", "/h/Documents/photo.png"}, "/h/Documents/notes.txt"})},
        {"ids that stand for no file", {"group:gone", "/elsewhere"}, bothOpen, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OwnFilesGroupRows::quickLookRequest(c.ids, rows, c.expanded), c.request) << c.label;
    }
}

TEST_F(OwnFilesRowsTest, SummaryAndSpokenRow) {
    groups[0].decision = OwnFileDecision{"Keep One, Review the Other", "Budget v2.xlsx", {"/h/Documents/Budget v1.xlsx"}};
    const auto rows = OwnFilesGroupRows::build(groups, findings, {}, {}, kNow, "/h");
    EXPECT_EQ(ownFilesSummary(rows, groups), "5 files · 630 bytes · 1 set Vantry can settle for you");
    groups[1].decision = groups[0].decision;
    EXPECT_EQ(ownFilesSummary(rows, groups), "5 files · 630 bytes · 2 sets Vantry can settle for you");
    EXPECT_EQ(ownFileSpokenText(rows[0].heading),
              "Budget, " + rows[0].heading.finding + ", Keep One, Review the Other. Keeps Budget v2.xlsx., " +
                  ownFileSizeText(rows[0].heading));
    EXPECT_TRUE(OwnFilesGroupRows::build({}, findings, {}, {}, kNow, "/h").empty());
    EXPECT_TRUE(OwnFilesGroupRows::build({group("empty", OwnFileGroup::Kind::copies, {})}, findings, {}, {}, kNow, "/h")
                    .empty());
}

TEST(OwnerFirstNameTest, OnlyACleanFirstWordIsKept) {
    struct Case {
        const char* fullName;
        std::optional<std::string> first;
    };
    const std::vector<Case> cases{
        {"", std::nullopt},
        {"  \t\n ", std::nullopt},
        {"Ada Lovelace", "Ada"},
        {"  Ada  Lovelace  ", "Ada"},
        {"Ada\tLovelace", "Ada"},
        {"J Smith", std::nullopt},
        {"J. Smith", std::nullopt},
        {"Anne-Marie Dubois", std::nullopt},
        {"O'Brien", std::nullopt},
        {"R2D2 Unit", std::nullopt},
        {"Zoë Keller", "Zoë"},
        // "e" and a combining acute: one character, still a letter.
        {"Rene\u0301e Blanc", "Rene\u0301e"},
        {"Ἀλέξανδρος", "Ἀλέξανδρος"},
        {"名前 苗字", "名前"},
        {"名 苗字", std::nullopt},
        {"Ada\nLovelace", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(firstNameOf(c.fullName), c.first) << c.fullName;
}

}  // namespace
}  // namespace ownFilesRowsTest
}  // namespace vantry
