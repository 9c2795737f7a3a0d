#include "disk/BrowseLens.h"
#include "model/DiskCategoryID.h"
#include "files/DiskFormat.h"
#include "disk/DiskWording.h"
#include "files/DocumentDuplicateSet.h"
#include "model/EvidenceKind.h"
#include "files/FileCandidate.h"
#include "disk/SystemDataItem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unicode/locid.h>

#include <unordered_set>

namespace vantry {
namespace diskVocabularyTest {
namespace {

using namespace std::chrono;

TEST(DiskVocabularyTest, RawValuesAreCaseNamesInOrderAndCaseSensitive) {
    EXPECT_EQ(allCases<DiskCategoryID>().size(), 14u);
    EXPECT_EQ(rawValue(DiskCategoryID::photos), "photos");
    EXPECT_EQ(rawValue(DiskCategoryID::mailAttachments), "mailAttachments");
    EXPECT_EQ(rawValue(DiskCategoryID::other), "other");
    EXPECT_EQ(static_cast<int>(DiskCategoryID::trash), 12);
    EXPECT_EQ(enumFromRaw<DiskCategoryID>("photos"), DiskCategoryID::photos);
    EXPECT_EQ(enumFromRaw<DiskCategoryID>("Photos"), std::nullopt);

    EXPECT_EQ(allCases<EvidenceKind>().size(), 5u);
    EXPECT_EQ(rawValue(EvidenceKind::alreadyInstalled), "alreadyInstalled");
    EXPECT_EQ(allCases<SystemDataItem>().size(), 7u);
    EXPECT_EQ(rawValue(SystemDataItem::localSnapshots), "localSnapshots");
    EXPECT_EQ(rawValue(BrowseLens::overAYearAgo), "overAYearAgo");
    EXPECT_EQ(rawValue(NeedsYouReason::onlyCopyOnThisMac), "onlyCopyOnThisMac");
}

TEST(DiskVocabularyTest, JsonCodingUsesTheRawString) {
    EXPECT_EQ(nlohmann::json("mailAttachments").get<DiskCategoryID>(), DiskCategoryID::mailAttachments);
    EXPECT_THROW(nlohmann::json("mail").get<DiskCategoryID>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json(EvidenceKind::inTrash).dump(), "\"inTrash\"");
    EXPECT_EQ(nlohmann::json(std::vector{DiskCategoryID::trash, DiskCategoryID::apps}).dump(), R"(["trash","apps"])");
}

TEST(DiskVocabularyTest, TitlesAndRequiredSystemDataLines) {
    EXPECT_EQ(title(DiskCategoryID::music), "Music & Audio");
    EXPECT_EQ(title(DiskCategoryID::other), "Everything Else");
    EXPECT_EQ(title(SystemDataItem::quietCaches), "Working files for apps you haven't opened");
    EXPECT_EQ(title(SystemDataItem::liveCaches), DiskWording::liveCachesTitle());
    for (auto item : allCases<SystemDataItem>()) {
        bool required = item == SystemDataItem::sleepImage || item == SystemDataItem::swap;
        EXPECT_EQ(isRequiredByMacOS(item), required) << rawValue(item);
    }
}

TEST(DiskVocabularyTest, LastOpenedEqualityAndHashing) {
    Date day = sys_days{2024y / March / 1};
    std::hash<LastOpened> hash;
    EXPECT_EQ(LastOpened::at(day), LastOpened::at(day));
    EXPECT_NE(LastOpened::at(day), LastOpened::at(day + seconds(1)));
    EXPECT_NE(LastOpened::never(), LastOpened::unmeasured());
    EXPECT_NE(hash(LastOpened::never()), hash(LastOpened::unmeasured()));
    EXPECT_EQ(hash(LastOpened::at(day)), hash(LastOpened::at(day)));
    EXPECT_EQ(LastOpened::never().date(), std::nullopt);
}

TEST(DiskVocabularyTest, CandidatesCompareEveryField) {
    FileCandidate a{"/u/a.pdf", "a.pdf", 10, LastOpened::never(), std::nullopt, DiskCategoryID::documents, false,
                    false, std::nullopt};
    FileCandidate b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<FileCandidate>{}(a), std::hash<FileCandidate>{}(b));
    b.useCount = 0;
    EXPECT_NE(a, b);
    std::unordered_set<FileCandidate> set{a, b};
    EXPECT_EQ(set.size(), 2u);
    FileCandidate c = a;
    c.bytes = 11;
    EXPECT_NE(a, c);
    // The identity the walk read is part of the candidate.
    FileCandidate seen = a;
    seen.setIdentity(FileIdentity{7, 42, Date(std::chrono::seconds(1)), false});
    EXPECT_NE(a, seen);
    EXPECT_EQ(seen.identity(), (FileIdentity{7, 42, Date(std::chrono::seconds(1)), false}));
    EXPECT_EQ(a.identity(), std::nullopt);
    EXPECT_NE((EvidencedFile{a, EvidenceKind::inTrash}), (EvidencedFile{a, EvidenceKind::quietCache}));
}

TEST(DiskVocabularyTest, SplitByteCountClampsAndSplitsTheOneRulesText) {
    EXPECT_EQ(splitByteCount(-5), splitByteCount(0));
    auto [number, unit] = splitByteCount(1'500'000'000);
    EXPECT_EQ(unit, "GB");
    EXPECT_EQ(number, "1.5");
    EXPECT_EQ(splitByteCount(500), (std::pair<std::string, std::string>{"500", "bytes"}));
    EXPECT_EQ(splitByteCount(2'000'000'000'000'000), (std::pair<std::string, std::string>{"2", "PB"}));
}

TEST(DiskVocabularyTest, ExtensionBadgeTakesOnlyTheLastExtension) {
    EXPECT_EQ(extensionBadge("/Users/me/report.pdf"), "PDF");
    EXPECT_EQ(extensionBadge("/src/Makefile"), std::nullopt);
    EXPECT_EQ(extensionBadge("/d/archive.tar.gz"), "GZ");
    EXPECT_EQ(extensionBadge("/home/me/.profile"), std::nullopt);
}

TEST(DiskVocabularyTest, MonthYearInEnglish) {
    MonthYearStyle style("en_US");
    Date date = sys_days{2024y / March / 15} + hours(12);
    EXPECT_EQ(style.format(date), "Mar 2024");
}

TEST(DiskVocabularyTest, DuplicateSetIdSortsPaths) {
    FileCandidate b{"/d/b.pdf", "b.pdf"};
    FileCandidate a{"/d/a.pdf", "a.pdf"};
    DocumentDuplicateSet set{"Report", DuplicateKind::versions, {b, a}};
    EXPECT_EQ(set.id(), "versions|Report|/d/a.pdf|/d/b.pdf");
}

}  // namespace
}  // namespace diskVocabularyTest
}  // namespace vantry
