#include "files/InventoryItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace {

using namespace std::chrono;

InventoryItem item(std::string path, std::string name, std::int64_t bytes) {
    InventoryItem made;
    made.candidate.path = std::move(path);
    made.candidate.name = std::move(name);
    made.candidate.bytes = bytes;
    return made;
}

TEST(InventoryItemsTest, EveryFieldComesBackAsItWasPut) {
    const Date day = sys_days{2024y / May / 5} + 123456789ns;
    std::vector<InventoryItem> given;
    given.push_back(item("/home/u/Documents/report.pdf", "report.pdf", 8192));
    given.push_back(item("/home/u/Documents/other.txt", "other.txt", 4096));
    given.push_back(item("/top-level", "top-level", 1));
    given.push_back(item("relative-name", "relative-name", 2));
    given.push_back(item("/home/u/Documents/x", "a name that is not the last component", 3));
    given.push_back(item("/home/u/folder/", "folder", 4));
    given.push_back(item("/home/u/" + std::string(70'000, 'n'), "long", 5));

    given[0].candidate.lastOpened = LastOpened::at(day);
    given[0].candidate.created = day - hours(5);
    given[0].candidate.category = DiskCategoryID::documents;
    given[1].candidate.lastOpened = LastOpened::never();
    given[1].candidate.isDirectory = true;
    given[1].candidate.useCount = 7;
    given[2].facts.copyInCloud = true;
    given[2].facts.requiredByMacOS = true;
    given[2].facts.isOrphanedCache = true;
    given[3].facts.owningAppLastUsed = day;
    given[3].facts.concern = NeedsYouReason::onlyCopyOnThisMac;
    given[3].facts.isCache = true;
    given[4].facts = {true, true, true, true, true, true, day, true, NeedsYouReason::onlyCopyOnThisMac, true};

    InventoryItems items;
    for (const auto& one : given) items.push_back(one);
    ASSERT_EQ(items.size(), given.size());
    for (std::size_t index = 0; index < given.size(); ++index) {
        EXPECT_EQ(items[index], given[index]) << index;
        EXPECT_EQ(items.path(index), given[index].candidate.path) << index;
        EXPECT_EQ(items.name(index), given[index].candidate.name) << index;
        EXPECT_EQ(items.bytes(index), given[index].candidate.bytes) << index;
    }
    EXPECT_EQ(std::vector<InventoryItem>(items.begin(), items.end()), given);

    FileFacts facts;
    facts.isInTrash = true;
    facts.owningAppLastUsed = day;
    items.setFacts(1, facts);
    EXPECT_EQ(items.facts(1), facts);
    items.setFacts(1, FileFacts{});
    EXPECT_EQ(items[1].facts, FileFacts{});

    items.forgetLastUse();
    for (const auto& one : items) {
        EXPECT_EQ(one.candidate.lastOpened, LastOpened::unmeasured());
        EXPECT_EQ(one.candidate.useCount, std::nullopt);
    }
}

TEST(InventoryItemsTest, AWalkAddsFoldersOnceAndItemsByName) {
    InventoryItems items;
    EXPECT_TRUE(items.empty());
    std::vector<std::string> expected;
    // Enough items to fill several storage blocks, over folders that come back.
    for (int round = 0; round < 3; ++round) {
        for (const char* folder : {"/", "/data", "/data/sub"}) {
            std::string names;
            std::vector<std::pair<std::uint32_t, std::uint16_t>> places;
            for (int index = 0; index < 2000; ++index) {
                std::string name = "f" + std::to_string(round) + "-" + std::to_string(index);
                places.emplace_back(static_cast<std::uint32_t>(names.size()), static_cast<std::uint16_t>(name.size()));
                names += name;
                expected.push_back(std::string(folder) + (std::string_view(folder) == "/" ? "" : "/") + name);
            }
            auto index = items.addFolder(folder, std::move(names));
            for (const auto& [offset, length] : places) {
                items.add(index, offset, length, 4096, std::nullopt, LastOpened::never(), DiskCategoryID::downloads);
            }
        }
    }
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); index += 997) {
        auto one = items[index];
        EXPECT_EQ(one.candidate.path, expected[index]);
        EXPECT_EQ(one.candidate.name, expected[index].substr(expected[index].rfind('/') + 1));
        EXPECT_EQ(one.candidate.category, DiskCategoryID::downloads);
        EXPECT_EQ(one.candidate.lastOpened, LastOpened::never());
    }
    EXPECT_EQ(items[expected.size() - 1].candidate.path, expected.back());
}

// A walk's items handed on, all or some: every item as it was, in
// order, after what the list already held; the names and categories set
// afterwards come along.
TEST(InventoryItemsTest, AppendingTakesItemsOverAsTheyAre) {
    const Date day = sys_days{2024y / May / 5};
    auto walked = [&] {
        InventoryItems items;
        for (int folder = 0; folder < 3; ++folder) {
            std::string names;
            std::vector<std::pair<std::uint32_t, std::uint16_t>> places;
            // Enough items to span storage blocks, so blocks freed on the way are met.
            for (int index = 0; index < 3000; ++index) {
                std::string name = "n" + std::to_string(index);
                places.emplace_back(static_cast<std::uint32_t>(names.size()), static_cast<std::uint16_t>(name.size()));
                names += name;
            }
            auto at = items.addFolder("/w/f" + std::to_string(folder), std::move(names));
            for (const auto& [offset, length] : places) {
                FileIdentity identity;
                identity.device = offset % 5 == 0 ? 99 : 7;
                identity.inode = offset + 1;
                items.add(at, offset, length, offset + 1, day, LastOpened::at(day), DiskCategoryID::documents, false,
                          identity);
            }
        }
        items.setName(4, "Renamed");
        items.setCategory(5, DiskCategoryID::archives);
        return items;
    };
    InventoryItem earlier = item("/before/one.txt", "one.txt", 10);
    earlier.candidate.useCount = 3;

    struct Case {
        const char* label;
        bool startsEmpty;
        std::vector<std::size_t> only;  // empty: all
    };
    const std::vector<Case> cases{
        {"all into an empty list", true, {}},
        {"all after an item", false, {}},
        {"some after an item", false, {0, 4, 5, 2999, 3000, 4500, 8999}},
        {"some into an empty list", true, {1, 6000}},
    };
    for (const auto& c : cases) {
        InventoryItems source = walked();
        std::vector<InventoryItem> expected;
        if (!c.startsEmpty) expected.push_back(earlier);
        if (c.only.empty()) {
            for (const auto& one : source) expected.push_back(one);
        } else {
            for (std::size_t at : c.only) expected.push_back(source[at]);
        }
        InventoryItems target;
        if (!c.startsEmpty) target.push_back(earlier);
        target.append(std::move(source), c.only.empty() ? nullptr : &c.only);
        ASSERT_EQ(target.size(), expected.size()) << c.label;
        for (std::size_t index = 0; index < expected.size(); ++index) {
            ASSERT_EQ(target[index], expected[index]) << c.label << " at " << index;
        }
        EXPECT_TRUE(source.empty()) << c.label;
    }
    InventoryItems renamed = walked();
    EXPECT_EQ(renamed.name(4), "Renamed");
    EXPECT_EQ(renamed.path(4), "/w/f0/n4");
    EXPECT_EQ(renamed.category(5), DiskCategoryID::archives);
    renamed.setName(4, "n4");
    EXPECT_EQ(renamed[4].candidate.name, "n4");
}

}  // namespace
}  // namespace vantry
