/*
 * Checks a fixed list of private folders for the permission page: whether each can be listed and,
 * where allowed, how much it holds. The survey picks a path for each row, probes the rows in order
 * and then drops those that do not exist. The row for other people's homes takes a separate path
 * through the probe, which looks at entry names and skips the size walk. The remaining functions
 * word and add up the sizes, where a missing size means not measured rather than zero.
 */
#include "disk/ProtectedFolder.h"

#include "files/DiskFormat.h"
#include "files/FolderReader.h"
#include "base/PathText.h"
#include "files/SizeWalk.h"
#include "platform/AreaLogs.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>

namespace vantry {

namespace {

// The first of a place's paths that exists, else the first.
std::string firstExisting(const std::vector<std::string>& paths) {
    // The order of the list is the preference. When none exists the first path is still returned,
    // so the row has something to probe and is dropped at the end of the survey.
    for (const auto& path : paths)
        if (FileStatus::read(path, true)) return path;
    return paths.empty() ? std::string() : paths.front();
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

ProtectedFolder ProtectedFolder::probe(DiskCategoryID category, std::string path, std::optional<std::string> title,
                                       std::string describedAs, ProtectedFolderGrant grant, bool isOffLimits,
                                       std::optional<std::string> excluding, std::stop_token stop, bool* othersExist) {
    // Filled by position, so the values must follow the order of the struct's fields. The path is
    // moved in here; later code has to read folder.path.
    ProtectedFolder folder{category, title ? std::move(*title) : vantry::title(category), std::move(path), grant,
                           std::move(describedAs), std::nullopt, false, isOffLimits};
    // Whether the names can be listed is the readability test itself, so a folder that lists but
    // is empty still counts as readable.
    const auto entries = FolderReader::names(folder.path);
    folder.isReadable = entries.has_value();

    if (folder.isReadable && !isOffLimits) {
        SizeWalk::Options options;
        // Captures the token by reference, which holds because the walk finishes before this
        // function returns.
        options.stop = [&stop] { return stop.stop_requested(); };
        const auto outcomes = SizeWalk::run({folder.path}, options);
        // A walk that did not complete would give too low a figure, so it leaves the size absent.
        // A folder without files is also left without a size, and not shown as 0 bytes.
        if (!outcomes.empty() && outcomes.front().complete && outcomes.front().totals.files > 0) {
            folder.bytes = outcomes.front().totals.bytes;
        }
    }
    // Other people's folders are never opened: only whether any exist is read.
    if (isOffLimits && excluding && othersExist) {
        *othersExist = false;
        // An unreadable folder yields no names here, so othersExist stays false and the survey
        // leaves the row out.
        for (const auto& name : entries.value_or(std::vector<std::string>{})) {
            const std::string full = joinPath(folder.path, name);
            // The own home is recognised by comparing path strings: with a home of "/Users/anna",
            // the entry "anna" is skipped and "ben" counts as another person.
            if (full == *excluding || endsWith(full, "/Shared") || name == "lost+found") continue;
            *othersExist = true;
            // One match settles the question, so further names are not looked at.
            break;
        }
    }
    // Logs the category and two flags; the path and the size itself stay out of the log.
    diskLog().info("protected folder {}: readable={} sized={}", pub(rawValue(category)), folder.isReadable,
                   folder.bytes.has_value());
    return folder;
}

std::optional<std::vector<ProtectedFolder>> ProtectedFolder::survey(const Places& places, std::stop_token stop) {
    const std::string& home = places.home();
    struct Row {
        DiskCategoryID category;
        std::string path;
        ProtectedFolderGrant grant;
        std::string describedAs;
    };
    // The order here is the order of the page, since later steps only append or leave out rows.
    const std::array<Row, 6> rows{{
        {DiskCategoryID::desktop, firstExisting(places.paths(Place::desktop)), ProtectedFolderGrant::app,
         "Everything sitting on your desktop."},
        {DiskCategoryID::documents, firstExisting(places.paths(Place::documents)), ProtectedFolderGrant::app,
         "Your documents folder, and everything under it."},
        {DiskCategoryID::downloads, firstExisting(places.paths(Place::downloads)), ProtectedFolderGrant::app,
         "Installers, archives and anything a browser has saved."},
        {DiskCategoryID::mailAttachments, joinPath(home, "Library/Mail"), ProtectedFolderGrant::helper,
         "Files sent to you by email, stored by mailbox."},
        {DiskCategoryID::messages, joinPath(home, "Library/Messages"), ProtectedFolderGrant::helper,
         "Photos and videos sent to you, stored by conversation."},
        {DiskCategoryID::photos, joinPath(home, "Pictures/Photos Library.photoslibrary"), ProtectedFolderGrant::app,
         "Your photo library, stored as a single package."},
    }};

    std::vector<ProtectedFolder> probed;
    for (const auto& row : rows) {
        probed.push_back(probe(row.category, row.path, std::nullopt, row.describedAs, row.grant, false, std::nullopt, stop));
        // Checked after each row because a stopped walk may have left a size absent. The whole
        // result is given up, so no half-measured list gets out.
        if (stop.stop_requested()) return std::nullopt;
    }
    bool othersExist = false;
    // Passes the documents category with a title of its own, so two rows can share a category;
    // tell them apart by path.
    probed.push_back(probe(DiskCategoryID::documents, firstExisting(places.paths(Place::userHomes)),
                           "Other people's home folders",
                           "Included so the total is accurate. These are never opened, even with permission.",
                           ProtectedFolderGrant::app, true, home, stop, &othersExist));
    if (stop.stop_requested()) return std::nullopt;

    std::vector<ProtectedFolder> kept;
    for (auto& folder : probed) {
        // On a machine with a single home this row would stand for nobody, so it goes even though
        // its folder exists.
        if (folder.isOffLimits && !othersExist) continue;
        if (FileStatus::read(folder.path, true)) kept.push_back(std::move(folder));
    }
    return kept;
}

std::string ProtectedFolder::sizeText() const {
    // Absent covers several cases: not listable, walk not completed, no files found, or off
    // limits.
    if (!bytes) return "Can't be measured";
    return "About " + diskByteFormatter().string(std::max<std::int64_t>(*bytes, 0));
}

std::vector<ProtectedFolder> ProtectedFolder::unmeasured(const std::vector<ProtectedFolder>& folders) {
    std::vector<ProtectedFolder> without;
    for (const auto& folder : folders)
        if (!folder.bytes) without.push_back(folder);
    return without;
}

std::int64_t ProtectedFolder::measuredBytes(const std::vector<ProtectedFolder>& folders) {
    std::int64_t total = 0;
    // Unmeasured folders add 0, so the sum is a lower bound whenever unmeasured returns a row.
    for (const auto& folder : folders) total += folder.bytes.value_or(0);
    return total;
}

}  // namespace vantry
