/*
 * Checks how file names and content digests turn into families of duplicate documents, from
 * hand-made entries and digest maps. Names are cut into words, which yield a stem, a version
 * number and a copy mark. Version families group by stem and extension, exact copies by digest,
 * and find joins both into one sorted list. The keeper tests check which member of a family is
 * kept and which may be offered for removal.
 */
#include "files/DocumentDuplicateSet.h"
#include "files/DocumentName.h"
#include "model/FileKind.h"

#include "DiskTestSupport.h"

#include <gtest/gtest.h>

namespace vantry {
namespace documentFamiliesTest {
namespace {

using test::candidate;

std::vector<std::string> names(const std::vector<FileCandidate>& files) {
    std::vector<std::string> out;
    for (const auto& file : files) out.push_back(file.name);
    return out;
}

// Notes 2 V1 gives 1, because a number marked with v beats a plain one. Marked numbers may be 0 or
// above 999, as in V0 and v1200, while the plain 0, 1000 and 2024 are no version yet still leave
// the stem. The stem is absent when no word remains, as for V2.pdf.
TEST(DocumentNameTest, StemAndVersionNumberOfTheNamesTable) {
    struct Case {
        const char* name;
        std::optional<std::string> stem;
        std::optional<std::int64_t> version;
    };
    // The 23-digit number overflows a 64-bit integer, so it stays in the stem as a word, while
    // Draft drops out as a mark.
    const std::vector<Case> cases{
        {"Thesis V2.docx", "thesis", 2},
        {"thesis-final.docx", "thesis", std::nullopt},
        {"Report (3).pdf", "report", 3},
        {"Budget 2024.xlsx", "budget", std::nullopt},
        {"Budget 2024 V3.xlsx", "budget", 3},
        {"IMG_0042.jpg", "img", 42},
        {"Notes 2 V1.txt", "notes", 1},
        {"V0 plan.txt", "plan", 0},
        {"2024.pdf", std::nullopt, std::nullopt},
        {"V2.pdf", std::nullopt, 2},
        {"report V10 final.pages", "report", 10},
        {"Plan v1200.key", "plan", 1200},
        {"Report 0.pdf", "report", std::nullopt},
        {"Report 1000.pdf", "report", std::nullopt},
        {"Draft 12345678901234567890123.txt", "12345678901234567890123", std::nullopt},
        {".profile", "profile", std::nullopt},
        {"Ökonomie Übersicht v2.odt", "ökonomie übersicht", 2},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(DocumentName::stem(item.name), item.stem) << item.name;
        EXPECT_EQ(DocumentName::versionNumber(item.name), item.version) << item.name;
    }
    // Touching letters and digits stay one word, as in q3 and x7. Marks such as final are still
    // listed; only the stem drops them.
    EXPECT_EQ(DocumentName::words("q3_report-x7 (final).pdf"), (std::vector<std::string>{"q3", "report", "x7", "final"}));
}

// A mark must end the name: Plan V3 has one, V3 plan has none. Parentheses count when they hold an
// integer that fits, signed or not, so (old), () and the long row of nines don't. A bare number,
// as in Report 2, is no mark.
TEST(DocumentNameTest, CopyMarks) {
    struct Case {
        const char* name;
        bool copy;
    };
    const std::vector<Case> cases{
        {"Report (2).pdf", true},   {"Scan (2024).png", true},   {"Report (old).pdf", false},
        {"Report ().pdf", false},   {"Report copy.pdf", true},   {"notes final.txt", true},
        {"Plan V3.txt", true},      {"V3 plan.txt", false},      {"Report 2.pdf", false},
        {"Report.pdf", false},      {" Report (-1) .pdf", true}, {"Report (+7).pdf", true},
        {"Report (99999999999999999999).pdf", false},
    };
    for (const auto& item : cases) EXPECT_EQ(DocumentName::looksLikeCopy(item.name), item.copy) << item.name;
}

TEST(DocumentFamiliesTest, VersionFamiliesOrderTheirMembersHighestFirst) {
    // V10 goes before V2 because numbers are compared, not text, and a name without a number goes
    // last. Thesis V10.pdf is alone in its pdf bucket, and a bucket of one makes no family.
    auto families = DocumentDuplicateSet::versionFamilies(
        {candidate("/d/Thesis V2.docx", 10), candidate("/d/thesis-final.docx", 10), candidate("/d/Thesis V10.docx", 10),
         candidate("/d/Thesis V10.pdf", 10)});
    ASSERT_EQ(families.size(), 1u);
    EXPECT_EQ(families[0].kind, DuplicateKind::versions);
    EXPECT_EQ(families[0].title, "thesis");
    EXPECT_EQ(names(families[0].files),
              (std::vector<std::string>{"Thesis V10.docx", "Thesis V2.docx", "thesis-final.docx"}));

    // Extensions share a bucket whatever their case; different extensions never do.
    EXPECT_EQ(DocumentDuplicateSet::versionFamilies({candidate("/d/Report v1.PDF", 1), candidate("/d/report v2.pdf", 1)})
                  .size(),
              1u);
    EXPECT_TRUE(
        DocumentDuplicateSet::versionFamilies({candidate("/d/Report v1.pdf", 1), candidate("/d/Report v1.docx", 1)})
            .empty());
}

// A shared stem and rising numbers aren't enough: some member must also carry a version mark. Nor
// is a mark enough alone, as Report and Report copy show, where no name has a number.
TEST(DocumentFamiliesTest, NumberedSeriesAreNoVersions) {
    // Capture series and plain numbering count up too, but nothing in them says "version".
    const std::vector<std::vector<std::string>> series{
        {"/p/IMG_0042.jpg", "/p/IMG_0043.jpg"},
        {"/p/Scan 1.pdf", "/p/Scan 2.pdf"},
        {"/p/DSC01234.jpg", "/p/DSC01235.jpg"},
        {"/p/Screenshot 2024-03-01 at 10.15.02.png", "/p/Screenshot 2024-03-01 at 10.16.40.png"},
        {"/p/Report 1.pdf", "/p/Report 2.pdf"},
        {"/p/Notes 1", "/p/Notes 2"},
        {"/p/Report.pdf", "/p/Report copy.pdf"},  // a mark but no number
        {"/p/Budget 2024.xlsx", "/p/Budget 2025.xlsx"},
    };
    for (const auto& paths : series) {
        std::vector<FileCandidate> files;
        for (const auto& path : paths) files.push_back(candidate(path, 100));
        EXPECT_TRUE(DocumentDuplicateSet::versionFamilies(files).empty()) << paths.front();
    }
    // One member naming itself a version is enough.
    auto marked = DocumentDuplicateSet::versionFamilies(
        {candidate("/p/Report 1.pdf", 1), candidate("/p/Report 2.pdf", 1), candidate("/p/Report 3 edited.pdf", 1)});
    ASSERT_EQ(marked.size(), 0u);  // "edited" stays in the stem, so that name is another bucket
    // Here final drops out of the stem, so all three names share report, and that one mark turns
    // the plain 1 and 2 into versions too.
    auto versioned = DocumentDuplicateSet::versionFamilies(
        {candidate("/p/Report 1.pdf", 1), candidate("/p/Report 2.pdf", 1), candidate("/p/Report 3 final.pdf", 1)});
    ASSERT_EQ(versioned.size(), 1u);
    EXPECT_EQ(versioned[0].files.size(), 3u);
}

TEST(DocumentFamiliesTest, ExactCopiesAndTheJoinedOrder) {
    // Keyed by path; equal strings stand for equal contents. Neither lonely.txt, whose digest no
    // other file has, nor unread.txt, which has no digest, may end up in a family.
    DocumentDigests digests{{"/d/Report.pdf", "10-aa"}, {"/d/Report copy.pdf", "10-aa"}, {"/d/a.txt", "10-bb"},
                            {"/d/b.txt", "10-bb"},       {"/d/c.txt", "10-bb"},           {"/d/lonely.txt", "10-cc"},
                            {"/d/Thesis V1.docx", "5-dd"}, {"/d/Thesis V2.docx", "5-dd"}};
    std::vector<FileCandidate> documents{
        candidate("/d/Report.pdf", 10),   candidate("/d/Report copy.pdf", 10), candidate("/d/a.txt", 10),
        candidate("/d/b.txt", 10),        candidate("/d/c.txt", 10),           candidate("/d/lonely.txt", 10),
        candidate("/d/Thesis V1.docx", 5), candidate("/d/Thesis V2.docx", 5),   candidate("/d/unread.txt", 10),
    };

    auto copies = DocumentDuplicateSet::exactCopies({candidate("/d/Report copy.pdf", 10), candidate("/d/Report.pdf", 10)},
                                                    digests);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].title, "Report copy.pdf");  // the first member in the given order

    // Families come sorted by reclaimable bytes, largest first: 30 - 10 = 20 for the three text
    // files, 20 - 10 = 10 for the Report pair and 10 - 5 = 5 for the Thesis pair.
    auto families = DocumentDuplicateSet::find(documents, digests);
    ASSERT_EQ(families.size(), 3u);
    EXPECT_EQ(families[0].kind, DuplicateKind::exactCopies);  // three of 10 bytes: 20 reclaimable
    EXPECT_EQ(families[0].reclaimableBytes(), 20);
    EXPECT_EQ(families[1].title, "Report.pdf");
    // The identical versions are a version family only.
    EXPECT_EQ(families[2].kind, DuplicateKind::versions);
    EXPECT_EQ(names(families[2].files), (std::vector<std::string>{"Thesis V2.docx", "Thesis V1.docx"}));

    // Equal reclaimable bytes: the exact copies come first.
    auto tie = DocumentDuplicateSet::find(
        {candidate("/e/x v1.txt", 5), candidate("/e/x v2.txt", 5), candidate("/e/p.txt", 5), candidate("/e/q.txt", 5)},
        {{"/e/p.txt", "5-ee"}, {"/e/q.txt", "5-ee"}});
    // Each pair frees 5 bytes and the version pair stands first in the input, so neither size nor
    // input order puts the copies ahead.
    ASSERT_EQ(tie.size(), 2u);
    EXPECT_EQ(tie[0].kind, DuplicateKind::exactCopies);

    EXPECT_TRUE(DocumentDuplicateSet::find({}, {}).empty());
}

TEST(DocumentFamiliesTest, ReclaimableBytesAndIdentity) {
    DocumentDuplicateSet family{"plan", DuplicateKind::versions,
                                {candidate("/d/b", 10), candidate("/d/a", 30), candidate("/d/c", 20)}};
    // The sizes add up to 60, and the largest member, 30, counts as the one that stays.
    EXPECT_EQ(family.reclaimableBytes(), 30);
    // The id is built from kind, title and sorted paths, so reordering the members leaves it
    // alone. Equality does see the order, so the reversed family has the same id but is unequal.
    EXPECT_EQ(family.id(), "versions|plan|/d/a|/d/b|/d/c");
    DocumentDuplicateSet reordered = family;
    std::reverse(reordered.files.begin(), reordered.files.end());
    EXPECT_EQ(reordered.id(), family.id());
    EXPECT_NE(reordered, family);
    EXPECT_EQ(DocumentDuplicateSet{}.reclaimableBytes(), 0);
}

// A name without a copy mark is kept over one with it, a shorter over a longer, and between equals
// the smaller path. Only members that share both digest and folder with a kept file are redundant,
// so the twins in /a and /b both stay.
TEST(KeepersTest, TheKeeperAndTheRedundantCopies) {
    struct Case {
        const char* what;
        std::vector<FileCandidate> files;
        DocumentDigests digests;
        std::vector<std::string> redundant;
        std::vector<std::string> folders;
    };
    const std::vector<Case> cases{
        {"a copy beside its original",
         {candidate("/d/Report copy.pdf", 10), candidate("/d/Report.pdf", 10)},
         {{"/d/Report copy.pdf", "x"}, {"/d/Report.pdf", "x"}},
         {"/d/Report copy.pdf"},
         {"/d"}},
        {"twins in two folders",
         {candidate("/a/Report.pdf", 10), candidate("/b/Report.pdf", 10)},
         {{"/a/Report.pdf", "x"}, {"/b/Report.pdf", "x"}},
         {},
         {"/a", "/b"}},
        {"two copy marks of one length: the smaller path stays",
         {candidate("/d/Report (2).pdf", 10), candidate("/d/Report (1).pdf", 10)},
         {{"/d/Report (2).pdf", "x"}, {"/d/Report (1).pdf", "x"}},
         {"/d/Report (2).pdf"},
         {"/d"}},
        {"the name without a mark stays",
         {candidate("/d/notes final.txt", 10), candidate("/d/Notes.txt", 10)},
         {{"/d/notes final.txt", "x"}, {"/d/Notes.txt", "x"}},
         {"/d/notes final.txt"},
         {"/d"}},
        {"different contents",
         {candidate("/d/Plan V2.txt", 1), candidate("/d/Plan V3.txt", 1), candidate("/d/Plan.txt", 1)},
         {{"/d/Plan V2.txt", "a"}, {"/d/Plan V3.txt", "b"}, {"/d/Plan.txt", "c"}},
         {},
         {"/d"}},
        {"no digests", {candidate("/d/a.txt", 1), candidate("/d/b.txt", 1)}, {}, {}, {"/d"}},
    };
    for (const auto& item : cases) {
        // The kind is exactCopies even for the rows with different or absent digests, so their
        // empty results come from the digests alone.
        DocumentDuplicateSet family{"t", DuplicateKind::exactCopies, item.files};
        std::vector<std::string> redundant;
        for (const auto& file : family.redundantCopies(item.digests)) redundant.push_back(file.path);
        EXPECT_EQ(redundant, item.redundant) << item.what;
        EXPECT_EQ(family.folders(), item.folders) << item.what;
    }
    EXPECT_EQ(DocumentDuplicateSet::keeper({}), std::nullopt);
    // Names are measured in user-perceived characters: "é" written decomposed is one.
    auto kept = DocumentDuplicateSet::keeper({candidate("/d/resume1.txt", 1), candidate("/d/re\u0301sume\u0301.txt", 1)});
    ASSERT_TRUE(kept.has_value());
    // The accented name counts 10 characters against 11 for resume1.txt and is kept as the
    // shorter. By code points it would count 12 and lose.
    EXPECT_EQ(kept->path, "/d/re\u0301sume\u0301.txt");
}

// Thesis V1 copy.docx has the digest of V1 and a copy mark, so by the keeper rules it would be
// redundant. As a member of a version family it is left out, and only the exact-copy family adds
// to the offer.
TEST(KeepersTest, VersionFamilyMembersAreNeverOfferedForRemoval) {
    DocumentDigests digests{{"/d/Thesis V1.docx", "x"}, {"/d/Thesis V1 copy.docx", "x"}, {"/d/Report.pdf", "y"},
                            {"/d/Report copy.pdf", "y"}};
    auto families = DocumentDuplicateSet::find(
        {candidate("/d/Thesis V1.docx", 10), candidate("/d/Thesis V1 copy.docx", 10), candidate("/d/Thesis V2.docx", 10),
         candidate("/d/Report.pdf", 5), candidate("/d/Report copy.pdf", 5)},
        digests);
    ASSERT_EQ(families.size(), 2u);
    std::vector<std::string> offered;
    for (const auto& file : DocumentDuplicateSet::redundantCopies(families, digests)) offered.push_back(file.path);
    EXPECT_EQ(offered, std::vector<std::string>{"/d/Report copy.pdf"});
}

// Order looks at the title only, equality at the type as well. Two kinds with one title are
// therefore equivalent to a std::set using this order, which would keep just one of them.
TEST(FileKindTest, KindsOrderByTitleAlone) {
    FileKind pdf{"application/pdf", "PDF document"};
    FileKind other{"application/x-pdf", "PDF document"};
    FileKind text{"text/plain", "Plain text document"};
    EXPECT_TRUE(pdf < text);
    EXPECT_FALSE(pdf < other);
    EXPECT_FALSE(other < pdf);
    EXPECT_NE(pdf, other);
}

}  // namespace
}  // namespace documentFamiliesTest
}  // namespace vantry
