#include "clean/CleanHistory.h"
#include "disk/DiskBrowseView.h"
#include "model/DiskVolume.h"
#include "disk/SystemDataItem.h"

#include "model/AppDefaults.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantry {
namespace diskRecordsTest {
namespace {

using namespace std::chrono;
using nlohmann::json;

TEST(DiskVolumeTest, CategoriesOfTheStartupVolumeAndOfAnyOther) {
    DiskVolume startup{"uuid-1", "Root", "/", 100, 50, VolumeRole::startup};
    auto all = startup.categories();
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.front(), DiskCategoryID::photos);
    EXPECT_EQ(std::count(all.begin(), all.end(), DiskCategoryID::other), 0);

    const std::vector<DiskCategoryID> elsewhere{DiskCategoryID::documents, DiskCategoryID::downloads,
                                                DiskCategoryID::archives, DiskCategoryID::trash};
    for (auto role : {VolumeRole::internalDrive, VolumeRole::external, VolumeRole::removable}) {
        DiskVolume volume{"/media/usb", "usb", "/media/usb", 0, 0, role};
        EXPECT_EQ(volume.categories(), elsewhere) << rawValue(role);
    }
}

TEST(DiskVolumeTest, RolesByExactRawValueAndReadingsCompareByEveryField) {
    EXPECT_EQ(enumFromRaw<VolumeRole>("removable"), VolumeRole::removable);
    EXPECT_EQ(enumFromRaw<VolumeRole>("Removable"), std::nullopt);
    EXPECT_EQ(rawValue(VolumeRole::internalDrive), "internalDrive");

    DiskVolume first{"id", "Data", "/data", 1000, 400, VolumeRole::internalDrive};
    DiskVolume later = first;
    later.availableBytes = 300;
    EXPECT_EQ(first.id, later.id);
    EXPECT_NE(first, later);

    EXPECT_EQ(VolumeStance::refused("Time Machine backups").reason(), "Time Machine backups");
    EXPECT_NE(VolumeStance::refused("x"), VolumeStance::readOnly("x"));
    EXPECT_EQ(VolumeStance::scannable().kind(), VolumeStance::Kind::scannable);
}

json fullRecord() {
    return json::parse(R"({
        "id": "0E5B1D2C-3A4F-4B6C-8D7E-9F0A1B2C3D4E",
        "finishedAt": "2024-03-01T09:30:00Z",
        "bytesRemoved": 5000000000,
        "fileCount": 12,
        "categories": ["photos", "trash"],
        "cleanTargets": ["appCaches"],
        "evidence": ["quietCache", 1, "inTrash", 2]
    })");
}

TEST(CleanRecordTest, RoundTripsAllSevenKeys) {
    auto record = CleanRecord::fromJSON(fullRecord());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id.text(), "0E5B1D2C-3A4F-4B6C-8D7E-9F0A1B2C3D4E");
    EXPECT_EQ(record->finishedAt, sys_days{2024y / March / 1} + 9h + 30min);
    EXPECT_EQ(record->bytesRemoved, 5'000'000'000);
    EXPECT_EQ(record->fileCount, 12);
    EXPECT_EQ(record->categories, (std::vector{DiskCategoryID::photos, DiskCategoryID::trash}));
    EXPECT_EQ(record->cleanTargets, std::vector{CleanTarget::appCaches});
    EXPECT_EQ(record->evidence, (std::map<EvidenceKind, int>{{EvidenceKind::quietCache, 1}, {EvidenceKind::inTrash, 2}}));

    json encoded = record->toJSON();
    EXPECT_EQ(encoded.size(), 7u);
    EXPECT_EQ(encoded["finishedAt"], "2024-03-01T09:30:00Z");
    // The evidence is a flat list of name, count pairs in some order.
    ASSERT_EQ(encoded["evidence"].size(), 4u);
    std::map<std::string, int> pairs;
    for (std::size_t index = 0; index < 4; index += 2) {
        pairs[encoded["evidence"][index].get<std::string>()] = encoded["evidence"][index + 1].get<int>();
    }
    EXPECT_EQ(pairs, (std::map<std::string, int>{{"quietCache", 1}, {"inTrash", 2}}));
    EXPECT_EQ(CleanRecord::fromJSON(encoded), record);
}

TEST(CleanRecordTest, OptionalKeysFallBackAndAreWrittenAgain) {
    json minimal = json::parse(R"({"id": "0e5b1d2c-3a4f-4b6c-8d7e-9f0a1b2c3d4e", "finishedAt": "2024-03-01T11:30:00+02:00",
                                  "bytesRemoved": 10, "fileCount": 1, "categories": null, "unknownKey": true})");
    auto record = CleanRecord::fromJSON(minimal);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->finishedAt, sys_days{2024y / March / 1} + 9h + 30min);
    EXPECT_TRUE(record->categories.empty());
    EXPECT_TRUE(record->cleanTargets.empty());
    EXPECT_TRUE(record->evidence.empty());
    json again = record->toJSON();
    for (const char* key : {"id", "finishedAt", "bytesRemoved", "fileCount", "categories", "cleanTargets", "evidence"}) {
        EXPECT_TRUE(again.contains(key)) << key;
    }
    EXPECT_EQ(again["categories"], json::array());
    EXPECT_EQ(again["evidence"], json::array());
    // Nothing went to the Trash: no Trash share, and none written.
    EXPECT_EQ(record->bytesTrashed, 0);
    EXPECT_FALSE(again.contains("bytesTrashed"));
    json trashed = minimal;
    trashed["bytesTrashed"] = 15'700'000;
    auto withTrash = CleanRecord::fromJSON(trashed);
    ASSERT_TRUE(withTrash);
    EXPECT_EQ(withTrash->bytesTrashed, 15'700'000);
    EXPECT_EQ(withTrash->toJSON()["bytesTrashed"], 15'700'000);
    trashed["bytesTrashed"] = "15";
    EXPECT_EQ(CleanRecord::fromJSON(trashed).error(), CleanRecordError::malformed);

    // Without an id each load makes a new one.
    json withoutID = minimal;
    withoutID.erase("id");
    auto first = CleanRecord::fromJSON(withoutID);
    auto second = CleanRecord::fromJSON(withoutID);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
}

TEST(CleanRecordTest, DamageAndUnknownNamesAreToldApart) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        CleanRecordError expected;
    };
    const std::vector<Case> cases{
        {"file count missing", [](json& r) { r.erase("fileCount"); }, CleanRecordError::malformed},
        {"finish date missing", [](json& r) { r.erase("finishedAt"); }, CleanRecordError::malformed},
        {"byte count as text", [](json& r) { r["bytesRemoved"] = "5"; }, CleanRecordError::malformed},
        {"fractional seconds", [](json& r) { r["finishedAt"] = "2024-03-01T09:30:00.5Z"; }, CleanRecordError::malformed},
        {"impossible date", [](json& r) { r["finishedAt"] = "2024-02-30T09:30:00Z"; }, CleanRecordError::malformed},
        {"id not a uuid", [](json& r) { r["id"] = "not-a-uuid"; }, CleanRecordError::malformed},
        {"odd evidence list", [](json& r) { r["evidence"] = json::array({"inTrash"}); }, CleanRecordError::malformed},
        {"evidence count as text", [](json& r) { r["evidence"] = json::array({"inTrash", "2"}); }, CleanRecordError::malformed},
        {"unknown target", [](json& r) { r["cleanTargets"] = json::array({"appCaches", "holoCaches"}); },
         CleanRecordError::unknownRawValue},
        {"unknown category", [](json& r) { r["categories"] = json::array({"Photos"}); }, CleanRecordError::unknownRawValue},
        {"unknown evidence", [](json& r) { r["evidence"] = json::array({"teleported", 1}); },
         CleanRecordError::unknownRawValue},
        {"damage wins over an unknown name",
         [](json& r) {
             r["cleanTargets"] = json::array({"holoCaches"});
             r["categories"] = 7;
         },
         CleanRecordError::malformed},
    };
    for (const auto& item : cases) {
        json record = fullRecord();
        item.change(record);
        auto decoded = CleanRecord::fromJSON(record);
        ASSERT_FALSE(decoded.has_value()) << item.what;
        EXPECT_EQ(decoded.error(), item.expected) << item.what;
        EXPECT_FALSE(userMessage(decoded.error()).empty());
    }
}

TEST(CleanHistoryTest, ARecordOfANewerVersionIsLeftOutAndLogged) {
    json stored = json::array({fullRecord(), fullRecord(), fullRecord()});
    stored[1]["cleanTargets"] = json::array({"holoCaches"});
    stored[2]["id"] = "1E5B1D2C-3A4F-4B6C-8D7E-9F0A1B2C3D4E";
    Log::clearRecent();
    auto loaded = CleanHistory::fromJSON(stored);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->leftOut, 1);
    const CleanHistory& history = loaded->history;
    ASSERT_EQ(history.records.size(), 2u);
    EXPECT_EQ(history.records[1].id.text(), "1E5B1D2C-3A4F-4B6C-8D7E-9F0A1B2C3D4E");
    auto lines = Log::recent();
    bool logged = std::any_of(lines.begin(), lines.end(), [](const LogRecord& line) {
        return line.category == "disk" && line.level == LogLevel::error &&
               line.message.find("left out") != std::string::npos;
    });
    EXPECT_TRUE(logged);

    // Damage in one record still fails the whole history, as a store can then keep the bytes aside.
    stored[0].erase("fileCount");
    auto damaged = CleanHistory::fromJSON(stored);
    ASSERT_FALSE(damaged.has_value());
    EXPECT_EQ(damaged.error(), CleanRecordError::malformed);
    EXPECT_FALSE(CleanHistory::fromJSON(json::object()).has_value());

    EXPECT_EQ(CleanHistory::fromJSON(history.toJSON()), (CleanHistory::Loaded{history, 0}));
}

TEST(CleanHistoryTest, FirstCleanedIsTheEarliestWhereverItStands) {
    EXPECT_EQ(CleanHistory{}.firstCleanedAt(), std::nullopt);
    CleanHistory history;
    for (int day : {5, 2, 9}) {
        CleanRecord record;
        record.finishedAt = sys_days{2024y / March / day};
        history.records.push_back(record);
    }
    EXPECT_EQ(history.firstCleanedAt(), sys_days{2024y / March / 2});
}

TEST(DiskWordingTest, EveryCategoryAndSystemDataPartHasItsTexts) {
    for (auto category : allCases<DiskCategoryID>()) EXPECT_FALSE(title(category).empty()) << rawValue(category);
    EXPECT_EQ(title(DiskCategoryID::other), "Everything Else");
    for (auto item : allCases<SystemDataItem>()) {
        EXPECT_FALSE(title(item).empty()) << rawValue(item);
        EXPECT_FALSE(explanation(item).empty()) << rawValue(item);
    }
    EXPECT_NE(explanation(SystemDataItem::mailBodies).find(title(DiskCategoryID::mailAttachments)), std::string::npos);
    EXPECT_EQ(explanation(SystemDataItem::swap), "Memory written to disk. The system resizes this as needed.");
}

TEST(DiskBrowseViewTest, KeptByRawValueAndReadBackAsListWhenUnknown) {
    auto& store = AppDefaults::store();
    store.remove(kDiskBrowseViewKey);
    EXPECT_EQ(storedDiskBrowseView(store), DiskBrowseView::list);
    storeDiskBrowseView(store, DiskBrowseView::gallery);
    store.reloadForTesting();
    EXPECT_EQ(store.object(kDiskBrowseViewKey), PropertyValue("gallery"));
    EXPECT_EQ(storedDiskBrowseView(store), DiskBrowseView::gallery);
    for (auto stored : {PropertyValue("Gallery"), PropertyValue("tiles"), PropertyValue(3)}) {
        store.set(kDiskBrowseViewKey, stored);
        EXPECT_EQ(storedDiskBrowseView(store), DiskBrowseView::list);
    }
    store.remove(kDiskBrowseViewKey);
}

}  // namespace
}  // namespace diskRecordsTest
}  // namespace vantry
