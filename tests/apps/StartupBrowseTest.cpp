/*
 * Checks how startup items are turned into what a reader sees: a read state chosen from four
 * flags, a headline for that state and count, sections filtered by scope, and short kind labels.
 * Two small helpers build items and reduce lists to their ids, so expectations can be compared as
 * plain string lists.
 */
#include "apps/StartupBrowse.h"

#include <gtest/gtest.h>

namespace vantry {
namespace startupBrowseTest {
namespace {

BTMItem item(std::string name, bool enabled, BTMItem::Section section) {
    BTMItem made;
    // The id is copied before the name is moved from on the next line; swapping the two would
    // build the id from a moved-from string.
    made.id = name;
    made.name = std::move(name);
    made.enabled = enabled;
    made.section = section;
    return made;
}

std::vector<std::string> ids(const std::vector<BTMItem>& items) {
    std::vector<std::string> out;
    for (const auto& each : items) out.push_back(each.id);
    return out;
}

TEST(StartupBrowse, ReadStatesInTheirOrderAndHeadlines) {
    struct Case {
        bool scanning, scanned, readable, approved;
        StartupReadState state;
    };
    // The rows fix which flag wins. Scanning beats a finished earlier scan, and a scan that never
    // ran beats readable. Approval matters only once a scan has finished unreadable, where it
    // separates helper off from helper silent.
    const std::vector<Case> cases{
        {true, false, false, false, StartupReadState::reading},
        {true, true, true, true, StartupReadState::reading},
        {false, false, true, true, StartupReadState::notReadYet},
        {false, true, false, false, StartupReadState::unreadableHelperOff},
        {false, true, false, true, StartupReadState::unreadableHelperSilent},
        {false, true, true, false, StartupReadState::read},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startupReadState(c.scanning, c.scanned, c.readable, c.approved), c.state)
            << c.scanning << c.scanned << c.readable << c.approved;
    EXPECT_EQ(startupHeadline(StartupReadState::read, 0), "Nothing opens at login or runs in the background");
    // One item changes the verbs as well as the noun: "opens" and "runs" against "open" and "run"
    // for three.
    EXPECT_EQ(startupHeadline(StartupReadState::read, 1), "1 item opens at login or runs in the background");
    EXPECT_EQ(startupHeadline(StartupReadState::read, 3), "3 items open at login or run in the background");
    EXPECT_EQ(startupHeadline(StartupReadState::unreadableHelperSilent, 0), "This list couldn't be read");
}

TEST(StartupBrowse, SectionsFollowTheScopeAndLeaveEmptyOnesOut) {
    // The two sections are interleaved on purpose, so grouping and the order kept inside a section
    // both show in the results.
    const std::vector<BTMItem> all{item("a", true, BTMItem::Section::allowInBackground),
                                   item("b", false, BTMItem::Section::openAtLogin),
                                   item("c", true, BTMItem::Section::openAtLogin),
                                   item("d", true, BTMItem::Section::allowInBackground)};
    auto sections = startupSections(all, StartupScope::all);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, "login");
    EXPECT_EQ(ids(sections[0].items), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(ids(sections[1].items), (std::vector<std::string>{"a", "d"}));

    // Only b is disabled, so the background section has nothing left and is dropped instead of
    // being returned empty.
    sections = startupSections(all, StartupScope::disabled);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].id, "login");
    EXPECT_EQ(ids(sections[0].items), (std::vector<std::string>{"b"}));

    std::vector<BTMItem> allOn = all;
    for (auto& each : allOn) each.enabled = true;
    EXPECT_TRUE(startupSections(allOn, StartupScope::disabled).empty());
    // The flat list keeps the input order a, c, d and is not grouped by section, which would put c
    // first.
    EXPECT_EQ(ids(items(StartupScope::enabled, all, Date{})), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(StartupBrowse, KindChips) {
    // The label shown differs from the enumerator's name, so the wording is pinned here.
    EXPECT_EQ(kindLabel(BTMItem::Kind::group), "Bundle");
    EXPECT_EQ(kindLabel(BTMItem::Kind::loginItem), "Autostart");
    EXPECT_EQ(kindLabel(BTMItem::Kind::unknown), "");
}

}  // namespace
}  // namespace startupBrowseTest
}  // namespace vantry
