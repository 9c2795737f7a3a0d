#include "disk/DiskFileListPreparation.h"
#include "disk/SearchFolding.h"
#include "disk/services/FileListPreparationTask.h"

#include "support/TestEnvironment.h"

#include <QCoroTask>
#include <QTest>

#include "DiskTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace vantry {
namespace diskFileListTest {
namespace {

using namespace std::chrono;

DiskFileRow row(const std::string& path, std::int64_t bytes, std::optional<std::string> reason = std::nullopt) {
    DiskFileRow::Fields fields;
    fields.path = path;
    fields.name = path.substr(path.rfind('/') + 1);
    fields.bytes = bytes;
    fields.reason = std::move(reason);
    fields.artwork = DiskFileRow::Artwork::fileNamed(fields.name);
    return DiskFileRow(std::move(fields));
}

std::vector<std::string> pathsOf(const std::vector<DiskFileRow>& rows) {
    std::vector<std::string> out;
    for (const auto& each : rows) out.push_back(each.path());
    return out;
}

TEST(SearchFoldingTest, CaseAndDiacriticsFoldAway) {
    test::ScopedIcuLocale locale("en_US");
    EXPECT_EQ(searchFolded("R\u00e9sum\u00e9.PDF"), "resume.pdf");
    EXPECT_EQ(searchFolded("Re\u0301sume\u0301.pdf"), "resume.pdf");  // decomposed input
    EXPECT_EQ(searchFolded("Stra\u00dfe"), "strasse");
    EXPECT_EQ(searchFolded("\u00c5NGSTR\u00d6M"), "angstrom");
    EXPECT_EQ(searchFolded("\u0130stanbul"), "istanbul");
    EXPECT_EQ(searchFolded("IRMAK", "tr_TR"), "\u0131rmak");
    EXPECT_EQ(searchFolded(""), "");
}

TEST(SearchFoldingTest, AFolderOfManyNamesFoldsEachAsAloneWouldFold) {
    // Pieces that meet across the ASCII edges: marks after ASCII letters,
    // letters that fold to ASCII or to more letters, broken UTF-8, a
    // precomposed and a decomposed accent, scripts without case.
    const std::vector<std::string> pieces{
        "a", "E", "I", "k", ".", " ", "0", "\u0301", "\u0308", "\u0327", "\u00e9", "\u00c5", "\u00df", "\u212a",
        "\u0130", "\u0131", "\u017f", "\ufb00", "\u03a3", "\u1e9e", "\u3042", "\u304b\u3099", "\u0915\u093c",
        "\xc3", "\xa9", "\xe2\x82", "\U0001f600", "\u00bd",
    };
    std::mt19937 random(11);
    struct Case {
        const char* locale;
        const char* name;
    } locales[] = {{"en_US", "plain"}, {"tr_TR", "Turkic"}, {"de_DE", "other"}};
    for (const auto& c : locales) {
        test::ScopedIcuLocale locale(c.locale);
        SearchFolder fold;
        for (int round = 0; round < 400; ++round) {
            std::string text;
            const int count = static_cast<int>(random() % 7);
            for (int piece = 0; piece < count; ++piece) text += pieces[random() % pieces.size()];
            EXPECT_EQ(fold(text), searchFolded(text)) << c.name << ": " << text;
        }
        // The same run met again is read from what the folder kept.
        EXPECT_EQ(fold("R\u00e9SUM\u00e9"), searchFolded("R\u00e9SUM\u00e9")) << c.name;
    }
    EXPECT_EQ(SearchFolder("tr_TR")("IRMAK"), "\u0131rmak");
}

TEST(DiskFileRowTest, ACopyChangedLeavesTheRowItCameFrom) {
    test::ScopedIcuLocale locale("en_US");
    const DiskFileRow first = row("/h/Report.pdf", 1'500'000, "Never opened");
    DiskFileRow copy = first;
    EXPECT_EQ(copy, first);
    copy.setReason("Big");
    copy.setBytes(3'000'000);
    copy.setIsFolder(true);
    copy.setReasonIsOnTheHeading(true);
    EXPECT_EQ(first.reason(), "Never opened");
    EXPECT_EQ(first.bytes(), 1'500'000);
    EXPECT_FALSE(first.isFolder());
    EXPECT_FALSE(first.reasonIsOnTheHeading());
    EXPECT_EQ(first.accessibilityLabel(), "Report.pdf, Never opened, 1.5 MB");
    EXPECT_EQ(copy.accessibilityLabel(), "Report.pdf, Big, 3 MB");
    // Rows made apart with the same facts are equal; a moved-from row still reads.
    EXPECT_EQ(first, row("/h/Report.pdf", 1'500'000, "Never opened"));
    DiskFileRow moved = std::move(copy);
    EXPECT_EQ(copy, moved);  // NOLINT(bugprone-use-after-move)
    // A name folded by the caller is the row's search key as given.
    DiskFileRow::Fields fields;
    fields.path = "/h/R\u00e9sum\u00e9.pdf";
    fields.name = "R\u00e9sum\u00e9.pdf";
    EXPECT_EQ(DiskFileRow(fields).searchKey(), "resume.pdf");
    fields.searchKey = "given";
    EXPECT_EQ(DiskFileRow(fields).searchKey(), "given");
}

TEST(DiskFileRowTest, SpokenLabelFollowsTheSizeAndTheReason) {
    test::ScopedIcuLocale locale("en_US");
    DiskFileRow plain = row("/h/Report.pdf", 1'500'000);
    EXPECT_EQ(plain.accessibilityLabel(), "Report.pdf, 1.5 MB");
    DiskFileRow reasoned = row("/h/Report.pdf", 1'500'000, "Never opened");
    EXPECT_EQ(reasoned.accessibilityLabel(), "Report.pdf, Never opened, 1.5 MB");
    EXPECT_EQ(reasoned.sortReason(), "never opened");

    DiskFileRow::Fields fields;
    fields.path = "/h/Projects";
    fields.name = "Projects";
    fields.sizeIsUnknown = true;
    fields.isFolder = true;
    DiskFileRow folder(fields);
    EXPECT_EQ(folder.accessibilityLabel(), "Projects, size not measured");
    folder.setBytes(2'000'000'000);
    EXPECT_EQ(folder.accessibilityLabel(), "Projects, size not measured");
    folder.setSizeIsUnknown(false);
    EXPECT_EQ(folder.accessibilityLabel(), "Projects, 2 GB");
    folder.setBytes(-5);
    EXPECT_EQ(folder.accessibilityLabel(), "Projects, 0 bytes");
    folder.setReason("Big");
    EXPECT_EQ(folder.accessibilityLabel(), "Projects, Big, 0 bytes");
    folder.setReason(std::nullopt);
    EXPECT_EQ(folder.sortReason(), "");

    DiskFileRow other = plain;
    other.setReasonIsOnTheHeading(true);
    EXPECT_NE(other, plain);
    EXPECT_NE(std::hash<DiskFileRow>{}(other), std::hash<DiskFileRow>{}(plain));
}

TEST(NaturalCompareTest, DigitRunsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        std::strong_ordering expected;
    };
    const std::vector<Case> cases{
        {"", "", std::strong_ordering::equal},          {"", "a", std::strong_ordering::less},
        {"a", "", std::strong_ordering::greater},       {"file2", "file10", std::strong_ordering::less},
        {"file007", "file7", std::strong_ordering::equal}, {"file10", "file9", std::strong_ordering::greater},
        {"a0", "a00", std::strong_ordering::equal},     {"a1b", "a01c", std::strong_ordering::less},
        {"x12", "x13", std::strong_ordering::less},     {"abc", "abd", std::strong_ordering::less},
        {"ab", "abc", std::strong_ordering::less},      {"z", "\u00e9", std::strong_ordering::less},
        {"99999999999999999999999", "100000000000000000000000", std::strong_ordering::less},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(naturalCompare(item.a, item.b), item.expected) << item.a << " vs " << item.b;
    }
}

TEST(SortRowsTest, DirectComparatorsStableAndChained) {
    std::vector<DiskFileRow> rows{row("/h/file10", 5), row("/h/File2", 5), row("/h/file007", 9), row("/h/file7", 1)};
    EXPECT_EQ(pathsOf(sortRows(rows, {{DiskFileSortKey::name, true}})),
              (std::vector<std::string>{"/h/File2", "/h/file007", "/h/file7", "/h/file10"}));
    EXPECT_EQ(pathsOf(sortRows(rows, {{DiskFileSortKey::bytes, false}})),
              (std::vector<std::string>{"/h/file007", "/h/file10", "/h/File2", "/h/file7"}));
    EXPECT_EQ(pathsOf(sortRows(rows, {{DiskFileSortKey::bytes, false}, {DiskFileSortKey::name, true}})),
              (std::vector<std::string>{"/h/file007", "/h/File2", "/h/file10", "/h/file7"}));
    EXPECT_EQ(pathsOf(sortRows(rows, {})), pathsOf(rows));

    // Never opened and unmeasured sort as the distant past, before every opening.
    auto dated = [](const std::string& path, LastOpened lastOpened) {
        DiskFileRow::Fields fields;
        fields.path = path;
        fields.name = path;
        fields.lastOpened = lastOpened;
        return DiskFileRow(fields);
    };
    std::vector<DiskFileRow> opened{dated("late", LastOpened::at(sys_days{2024y / May / 1})), dated("never", LastOpened::never()),
                                    dated("early", LastOpened::at(sys_days{2020y / May / 1})),
                                    dated("unmeasured", LastOpened::unmeasured())};
    EXPECT_EQ(pathsOf(sortRows(opened, {{DiskFileSortKey::lastOpened, true}})),
              (std::vector<std::string>{"never", "unmeasured", "early", "late"}));
    std::vector<DiskFileRow> reasons{row("/h/b", 1, "Old"), row("/h/a", 1), row("/h/c", 1, "Big")};
    EXPECT_EQ(pathsOf(sortRows(reasons, {{DiskFileSortKey::reason, true}})),
              (std::vector<std::string>{"/h/a", "/h/c", "/h/b"}));
}

TEST(FileListSearchTest, TokensMatchAsSubstringsOfTheFoldedName) {
    test::ScopedIcuLocale locale("en_US");
    EXPECT_EQ(searchTokens("  REPORT\t2024 "), (std::vector<std::string>{"report", "2024"}));
    EXPECT_TRUE(searchTokens(" \u3000 ").empty());
    std::vector<DiskFileRow> rows{row("/h/Q3 report final 2024.pdf", 10), row("/h/report.pdf", 20),
                                  row("/h/R\u00e9sum\u00e9 2024.pdf", 30)};
    EXPECT_EQ(pathsOf(rowsMatching(rows, searchTokens("REPORT 2024"))),
              std::vector<std::string>{"/h/Q3 report final 2024.pdf"});
    EXPECT_EQ(pathsOf(rowsMatching(rows, searchTokens("resume"))), std::vector<std::string>{"/h/R\u00e9sum\u00e9 2024.pdf"});
    EXPECT_EQ(rowsMatching(rows, {}).size(), 3u);
    EXPECT_TRUE(rowsMatching(rows, {"a-token-much-longer-than-any-key-here"}).empty());

    std::vector<DiskFileRow> many;
    for (int index = 0; index < 1200; ++index) many.push_back(row("/h/x" + std::to_string(index), 1'000'000));
    EXPECT_EQ(searchStat({many.begin(), many.begin() + 1100}, many), "1,100 of 1,200 \u00b7 1.1 GB");
    EXPECT_EQ(searchStat({row("/h/neg", -4)}, {row("/h/neg", -4)}), "1 of 1 \u00b7 0 bytes");
}

DiskFileRow needing(const std::string& path, std::string reason) {
    DiskFileRow::Fields fields;
    fields.path = path;
    fields.name = path.substr(path.rfind('/') + 1);
    fields.reason = std::move(reason);
    fields.needsYou = true;
    return DiskFileRow(std::move(fields));
}

DiskFileRow unsized(const std::string& path) {
    DiskFileRow::Fields fields;
    fields.path = path;
    fields.name = path.substr(path.rfind('/') + 1);
    fields.sizeIsUnknown = true;
    fields.isFolder = true;
    return DiskFileRow(std::move(fields));
}

std::vector<DiskFileSection> fixtureSections() {
    DiskFileSection old{"old", "Over a year ago", "2 files", true, "Not opened for a year", {}, {}, {}};
    old.rows = {row("/h/b report", 2'000, "Never opened"), row("/h/a report", 9'000, "Never opened")};
    old.rows[0] = DiskFileRow([] {
        DiskFileRow::Fields fields;
        fields.path = "/h/b report";
        fields.name = "b report";
        fields.bytes = 2'000;
        fields.reason = "Never opened";
        fields.explanation = "Nobody opened it.";
        return fields;
    }());
    DiskFileSection empty{"empty", "Empty", "0 files", false, "Nothing here", {}, {}, {}};
    DiskFileSection mixed{"mixed", std::nullopt, std::nullopt, false, std::nullopt, {}, {}, {}};
    mixed.rows = {row("/h/c", 1, "Never opened"), row("/h/d", 1, "Never opened"), row("/h/e", 1), unsized("/Volumes")};
    DiskFileSection needs{"needs", std::nullopt, std::nullopt, false, std::nullopt, {}, {}, {}};
    needs.rows = {row("/h/f", 1, "Only copy"), needing("/h/g", "Only copy"), row("/Users", 1, "Only copy")};
    return {old, empty, mixed, needs};
}

TEST(PrepareFileSectionsTest, WithoutAQuerySectionsKeepTheirTextsAndGetSharedReasons) {
    test::ScopedIcuLocale locale("en_US");
    for (const char* query : {"", "   "}) {
        auto prepared = prepareFileSections(fixtureSections(), {{DiskFileSortKey::name, true}}, query);
        ASSERT_EQ(prepared.sections.size(), 4u) << query;
        const auto& old = prepared.sections[0];
        EXPECT_EQ(old.stat, "2 files");
        EXPECT_EQ(old.note, "Not opened for a year");
        EXPECT_TRUE(old.isAged);
        EXPECT_EQ(pathsOf(old.rows), (std::vector<std::string>{"/h/a report", "/h/b report"}));
        // The shared explanation is the first row's after sorting.
        EXPECT_EQ(old.sharedReason, "Never opened");
        EXPECT_EQ(old.sharedExplanation, std::nullopt);
        EXPECT_TRUE(prepared.sections[1].rows.empty());
        EXPECT_EQ(prepared.sections[1].note, "Nothing here");
        EXPECT_EQ(prepared.sections[2].sharedReason, std::nullopt);  // one row without a reason
        EXPECT_EQ(prepared.sections[3].sharedReason, std::nullopt);  // one row needs the user
        EXPECT_EQ(prepared.visiblePaths.size(), 9u);
        EXPECT_EQ(prepared.structurePaths, (std::unordered_set<std::string>{"/Users", "/Volumes"}));
        EXPECT_EQ(prepared.unmeasuredPaths, std::unordered_set<std::string>{"/Volumes"});
    }

    auto byName = prepareFileSections(fixtureSections(), {{DiskFileSortKey::name, false}}, "");
    EXPECT_EQ(byName.sections[0].sharedExplanation, "Nobody opened it.");
}

TEST(PrepareFileSectionsTest, ASearchKeepsMatchingSectionsWithTheirSummary) {
    test::ScopedIcuLocale locale("en_US");
    auto prepared = prepareFileSections(fixtureSections(), {}, "REPORT");
    ASSERT_EQ(prepared.sections.size(), 1u);
    const auto& section = prepared.sections[0];
    EXPECT_EQ(section.id, "old");
    EXPECT_EQ(section.title, "Over a year ago");
    EXPECT_TRUE(section.isAged);
    EXPECT_EQ(section.stat, "2 of 2 \u00b7 11 kB");
    EXPECT_EQ(section.note, std::nullopt);
    EXPECT_EQ(prepared.visiblePaths, (std::vector<std::string>{"/h/b report", "/h/a report"}));

    auto nothing = prepareFileSections(fixtureSections(), {}, "zzz");
    EXPECT_TRUE(nothing.sections.empty());
    EXPECT_TRUE(nothing.visiblePaths.empty());
    EXPECT_TRUE(nothing.structurePaths.empty());
    EXPECT_EQ(nothing.unmeasuredPaths, std::unordered_set<std::string>{"/Volumes"});
}

TEST(PrepareFileSectionsTest, AStoppedPreparationReturnsNothing) {
    // Made apart: inlined here, g++ 12 takes the source's own constructor for
    // a read of the source before it is made.
    const std::stop_source source = [] {
        std::stop_source stopped;
        stopped.request_stop();
        return stopped;
    }();
    auto prepared = prepareFileSections(fixtureSections(), {}, "", source.get_token());
    EXPECT_EQ(prepared, PreparedFileList{});
}

TEST(PrepareFileSectionsTest, RunsOffTheMainThreadAndHonoursAStop) {
    test::ensureApp();
    std::optional<PreparedFileList> prepared;
    std::optional<PreparedFileList> stopped;
    std::stop_source source;
    source.request_stop();
    auto run = [&]() -> QCoro::Task<> {
        auto first = prepareFileSectionsOffMain(fixtureSections(), {}, "report", {});
        prepared = co_await first;
        auto second = prepareFileSectionsOffMain(fixtureSections(), {}, "", source.get_token());
        stopped = co_await second;
    };
    auto task = run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.has_value(); }, 60'000));
    EXPECT_EQ(prepared->visiblePaths.size(), 2u);
    EXPECT_EQ(*stopped, PreparedFileList{});
}

TEST(PrepareFileSectionsTest, StructuralPathsAreTheShapeOfTheDiskAndItsAccounts) {
    EXPECT_EQ(structuralPaths({"/", "/Users", "/Users/someone", "/Users/someone/Documents",
                               "/Users/someone/Documents/Report.pdf", "/Library/Caches/x/y", "/Volumes/Backup/Photos",
                               "/Volumes/Backup/Photos/2020"},
                              "/"),
              (std::unordered_set<std::string>{"/", "/Users", "/Users/someone", "/Users/someone/Documents",
                                               "/Volumes/Backup/Photos"}));
    EXPECT_TRUE(structuralPaths({}, "/").empty());
}

TEST(QuickLookWalkTest, WholeListForOneSelectionTheSelectionOtherwise) {
    const std::vector<std::string> visible{"/a", "/b", "/c", "/d"};
    auto one = quickLookWalkPaths(visible, {"/c"});
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->first, visible);
    EXPECT_EQ(one->second, "/c");
    auto three = quickLookWalkPaths(visible, {"/d", "/b", "/hidden"});
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->first, (std::vector<std::string>{"/b", "/d"}));
    EXPECT_EQ(three->second, "/b");
    EXPECT_EQ(quickLookWalkPaths(visible, {"/hidden"}), std::nullopt);
    EXPECT_EQ(quickLookWalkPaths({}, {"/a"}), std::nullopt);
}

}  // namespace
}  // namespace diskFileListTest
}  // namespace vantry
