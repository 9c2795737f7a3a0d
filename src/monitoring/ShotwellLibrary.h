#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Shotwell's photo library, as its own database names it: the photos,
// videos and developed copies it imported from whichever folders
// (PhotoTable, VideoTable and BackingPhotoTable of data/photo.db), with what
// the library keeps of its own: its data folder (the database) and its
// thumbnails. The database is only read, never written.
struct ShotwellLibrary {
    std::string dataFolder;   // holds data/photo.db
    std::string cacheFolder;  // its thumbnails; "" when they live in the data folder

    friend bool operator==(const ShotwellLibrary&, const ShotwellLibrary&) = default;

    // Where Shotwell keeps a library: $XDG_DATA_HOME/shotwell with its
    // thumbnails in $XDG_CACHE_HOME/shotwell, the flatpak's under
    // ~/.var/app/org.gnome.Shotwell, and the ~/.shotwell of older releases.
    static std::vector<ShotwellLibrary> places(const std::string& home, const std::string& dataHome,
                                               const std::string& cacheHome);

    std::string database() const;  // <data folder>/data/photo.db
    bool exists() const;           // its database is there

    // The files the database names, each path once, in the database's order;
    // SQLite's words when the database cannot be read.
    std::expected<std::vector<std::string>, std::string> items() const;

    using Deadline = std::chrono::steady_clock::time_point;
    // What the libraries take on disk together: the allocated blocks of
    // every file they name that is still there and of their own folders,
    // walked whole (links not followed, other disks not entered), each file
    // once however many rows, libraries or names reach it (two libraries of
    // one Pictures folder, the packaged and the flatpak, share its photos).
    // Nothing when a database cannot be read, when nothing could be counted
    // and reads failed, or when the deadline passed first. Blocking.
    static std::optional<std::int64_t> measure(const std::vector<ShotwellLibrary>& libraries, Deadline deadline);
};

}  // namespace vantry
