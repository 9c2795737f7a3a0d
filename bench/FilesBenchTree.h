#pragma once

// The deterministic trees the file benchmarks walk, built once and kept.
//
// The 200,000-file tree: 5,000 folders (50 of 99 sub-folders each), 40 files
// a folder, sizes spread log-uniformly over 0-256 KiB (most files small, as
// on a real disk; about 4 GB, so it stays in the page cache), and about 8 %
// of the files copies of an earlier one. The 800,000-file tree has the same
// shape four times wider and files of at most 4 KiB: it is walked, never
// read.
//
// A tree lives in a folder this code makes itself, under the trees folder
// ($VANTRY_BENCH_TREES, else the user's cache). Its first file is a marker;
// a folder without that marker is never written to, and nothing is ever
// deleted: an unfinished tree is completed by writing its files again.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantry::bench {

struct TreeShape {
    const char* name;  // its folder under the trees folder
    int files;
    int topFolders;
    int subFolders;  // per top folder
    std::uint64_t maxSize;
    double duplicateShare;

    constexpr int folders() const { return topFolders + topFolders * subFolders; }
};

inline constexpr TreeShape kTree200k{"files-200k", 200'000, 50, 99, 256 * 1024, 0.08};
inline constexpr TreeShape kTree800k{"files-800k", 800'000, 200, 99, 4 * 1024, 0.0};

// Kept for the benches written against the first tree.
inline constexpr int kTreeFiles = kTree200k.files;
inline constexpr int kFolders = kTree200k.folders();

inline constexpr char kMarkerName[] = ".vantry-bench-tree";

inline std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

inline double unit(std::uint64_t& state) { return static_cast<double>(splitmix(state) >> 11) * 0x1.0p-53; }

struct TreeFile {
    std::string relative;
    std::uint64_t size = 0;
    std::uint64_t contentSeed = 0;  // equal seeds and sizes give equal bytes
};

inline std::vector<std::string> treeFolders(const TreeShape& shape = kTree200k) {
    std::vector<std::string> folders;
    folders.reserve(static_cast<std::size_t>(shape.folders()));
    for (int top = 0; top < shape.topFolders; ++top) {
        char name[32];
        std::snprintf(name, sizeof name, "d%03d", top);
        folders.emplace_back(name);
        for (int sub = 0; sub < shape.subFolders; ++sub) {
            char child[48];
            std::snprintf(child, sizeof child, "d%03d/s%02d", top, sub);
            folders.emplace_back(child);
        }
    }
    return folders;
}

inline std::vector<TreeFile> treePlan(const TreeShape& shape = kTree200k) {
    auto folders = treeFolders(shape);
    std::vector<TreeFile> files;
    files.reserve(static_cast<std::size_t>(shape.files));
    std::uint64_t state = 20'260'101;
    std::vector<std::size_t> originals;
    for (int index = 0; index < shape.files; ++index) {
        TreeFile file;
        char name[32];
        std::snprintf(name, sizeof name, "/f%06d.bin", index);
        file.relative = folders[static_cast<std::size_t>(index) % folders.size()] + name;
        if (!originals.empty() && unit(state) < shape.duplicateShare) {
            const auto& original = files[originals[splitmix(state) % originals.size()]];
            file.size = original.size;
            file.contentSeed = original.contentSeed;
        } else {
            file.size = static_cast<std::uint64_t>(std::exp(unit(state) * std::log(double(shape.maxSize) + 1))) - 1;
            file.contentSeed = splitmix(state);
            originals.push_back(files.size());
        }
        files.push_back(std::move(file));
    }
    return files;
}

// Writes a planned file, never through a link someone left at its place.
inline void writeContent(const std::string& path, std::uint64_t size, std::uint64_t seed) {
    std::vector<std::uint64_t> words((size + 7) / 8);
    std::uint64_t state = seed;
    for (auto& word : words) word = splitmix(state);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const char* data = reinterpret_cast<const char*>(words.data());
    std::uint64_t written = 0;
    while (written < size) {
        ssize_t got = ::write(fd, data + written, size - written);
        if (got <= 0) break;
        written += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
}

// Where the trees live: $VANTRY_BENCH_TREES, else a folder in the user's cache.
inline std::string treesFolder() {
    if (const char* given = std::getenv("VANTRY_BENCH_TREES"); given && *given) return given;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string base = cache && *cache ? cache : std::string(home ? home : "/tmp") + "/.cache";
    return base + "/vantry-bench";
}

inline std::string treeRoot(const TreeShape& shape = kTree200k) { return treesFolder() + "/" + shape.name; }

inline std::string describe(const TreeShape& shape) {
    std::ostringstream text;
    text << shape.files << " files in " << shape.folders() << " folders, at most " << shape.maxSize << " bytes, "
         << shape.duplicateShare << " copies";
    return text.str();
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the tree unless a complete one is there; its root, or why the
// bench will not touch the place.
inline std::expected<std::string, std::string> prepareTree(const TreeShape& shape) {
    const std::string root = treeRoot(shape);
    const std::string marker = root + "/" + kMarkerName;
    const std::string complete = "complete: " + describe(shape) + "\n";
    std::error_code error;
    std::filesystem::create_directories(treesFolder(), error);
    if (::mkdir(root.c_str(), 0755) == 0) {
        std::ofstream(marker) << "building: " << describe(shape) << "\n";
    } else if (errno != EEXIST) {
        return std::unexpected("cannot make " + root);
    }
    struct stat info {};
    if (::lstat(marker.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::unexpected(root + " was not made by this bench (no " + kMarkerName +
                               "); set VANTRY_BENCH_TREES to another folder");
    }
    if (readText(marker) == complete) return root;

    std::fprintf(stderr, "building %s (%s)...\n", root.c_str(), describe(shape).c_str());
    for (const auto& folder : treeFolders(shape)) ::mkdir((root + "/" + folder).c_str(), 0755);
    const auto plan = treePlan(shape);
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> writers;
    for (unsigned worker = 0; worker < std::max(1u, std::thread::hardware_concurrency() / 2); ++worker) {
        writers.emplace_back([&] {
            for (std::size_t index = next++; index < plan.size(); index = next++) {
                writeContent(root + "/" + plan[index].relative, plan[index].size, plan[index].contentSeed);
            }
        });
    }
    writers.clear();
    std::ofstream(marker, std::ios::trunc) << complete;
    return root;
}

// The 200,000-file tree's root; throws when the bench may not build it.
inline std::string ensureTree() {
    auto root = prepareTree(kTree200k);
    if (!root) throw std::runtime_error(root.error());
    return *root;
}

}  // namespace vantry::bench
