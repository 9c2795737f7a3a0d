#pragma once

// The deterministic trees the file benchmarks walk, built once and kept.
//
// Every tree holds about 40 files a folder, named and sized by one seeded
// generator, in one of four shapes:
// - even: top folders of equal sub-folders, two deep (the first shape);
// - uneven: folders up to 5 deep grown at random, one top folder holding
//   about 20 % of them and so of the files;
// - flat: the even shape with one flat folder holding 3/8 of the files
//   (300,000 of 800,000);
// - chain: the even shape with a chain of folders 200 deep holding 20 % of
//   the files;
// - single: one folder holding every file (a mail spool, a cache of
//   thumbnails), whose listing and status reads no folder split can share;
// - deep: many small folders (10 files each) grown at random up to 20 deep
//   under equal top folders, as a source checkout or a package cache is.
// The 200,000-file even and uneven trees have sizes spread log-uniformly
// over 0-256 KiB (most files small, as on a real disk; about 4 GB, so it
// stays in the page cache) and about 8 % of the files copies of an earlier
// one; the others hold files of at most 4 KiB: they are walked, the ladder
// reads only the uneven ones.
//
// A tree lives in a folder this code makes itself, under the trees folder
// ($VANTRY_BENCH_TREES, else the user's cache). Its first file is a marker;
// a folder without that marker is never written to, and nothing is ever
// deleted: an unfinished tree is completed by writing its files again.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

enum class TreeLayout { even, uneven, flat, chain, single, deep };

struct TreeShape {
    const char* name;  // its folder under the trees folder
    int files;
    int topFolders;
    int subFolders;  // per top folder, in the even part of the tree
    std::uint64_t maxSize;
    double duplicateShare;
    TreeLayout layout = TreeLayout::even;

    constexpr int folders() const { return topFolders + topFolders * subFolders; }
};

inline constexpr TreeShape kTree200k{"files-200k", 200'000, 50, 99, 256 * 1024, 0.08};
inline constexpr TreeShape kTree800k{"files-800k", 800'000, 200, 99, 4 * 1024, 0.0};
inline constexpr TreeShape kUneven200k{"uneven-200k", 200'000, 50, 0, 256 * 1024, 0.08, TreeLayout::uneven};
inline constexpr TreeShape kUneven800k{"uneven-800k", 800'000, 200, 0, 4 * 1024, 0.08, TreeLayout::uneven};
inline constexpr TreeShape kFlat200k{"flat-200k", 200'000, 50, 61, 4 * 1024, 0.0, TreeLayout::flat};
inline constexpr TreeShape kFlat800k{"flat-800k", 800'000, 125, 99, 4 * 1024, 0.0, TreeLayout::flat};
inline constexpr TreeShape kChain200k{"chain-200k", 200'000, 40, 99, 4 * 1024, 0.0, TreeLayout::chain};
inline constexpr TreeShape kChain800k{"chain-800k", 800'000, 160, 99, 4 * 1024, 0.0, TreeLayout::chain};
inline constexpr TreeShape kSingle1m{"single-1m", 1'000'000, 0, 0, 4 * 1024, 0.0, TreeLayout::single};
inline constexpr TreeShape kDeep2m{"deep-2m", 2'000'000, 10, 0, 4 * 1024, 0.0, TreeLayout::deep};

// Every shape at both sizes, the even ones first, then the one folder.
inline constexpr TreeShape kAllTrees[] = {kTree200k, kTree800k, kUneven200k, kUneven800k, kFlat200k,
                                          kFlat800k, kChain200k, kChain800k,  kSingle1m};

inline constexpr int kFilesPerFolder = 40;
inline constexpr int kDeepFilesPerFolder = 10;
inline constexpr int kChainDepth = 200;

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

// Top folders d000… with sub-folders s00… each.
inline std::vector<std::string> evenFolders(int topFolders, int subFolders) {
    std::vector<std::string> folders;
    folders.reserve(static_cast<std::size_t>(topFolders + topFolders * subFolders));
    for (int top = 0; top < topFolders; ++top) {
        char name[32];
        std::snprintf(name, sizeof name, "d%03d", top);
        folders.emplace_back(name);
        for (int sub = 0; sub < subFolders; ++sub) {
            char child[48];
            std::snprintf(child, sizeof child, "d%03d/s%02d", top, sub);
            folders.emplace_back(child);
        }
    }
    return folders;
}

// Folders up to `deepest` deep, each new one under a folder of its top folder
// picked at random; the first top folder gets one in `firstShare` of them.
inline std::vector<std::string> grownFolders(int totalFolders, int topFolders, int deepest, int firstShare) {
    std::uint64_t state = 20'260'202;
    std::vector<std::string> folders;
    folders.reserve(static_cast<std::size_t>(totalFolders));
    const int bigShare = std::max(1, totalFolders / std::max(1, firstShare));
    const int others = std::max(1, topFolders - 1);
    for (int top = 0; top < topFolders; ++top) {
        const int count = top == 0 ? bigShare : std::max(1, (totalFolders - bigShare) / others);
        char name[32];
        std::snprintf(name, sizeof name, "d%03d", top);
        // (path, depth, sub-folders so far) of this top folder's folders.
        struct Grown {
            std::string path;
            int depth;
            int children;
        };
        std::vector<Grown> grown{{name, 1, 0}};
        std::vector<std::size_t> open{0};  // those that may still get a sub-folder
        while (static_cast<int>(grown.size()) < count) {
            const std::size_t pick = splitmix(state) % open.size();
            Grown& parent = grown[open[pick]];
            char child[16];
            std::snprintf(child, sizeof child, "/s%02d", parent.children++);
            Grown made{parent.path + child, parent.depth + 1, 0};
            if (made.depth < deepest) open.push_back(grown.size());
            grown.push_back(std::move(made));
        }
        for (auto& folder : grown) folders.push_back(std::move(folder.path));
    }
    return folders;
}

// The folders of a tree and, for every file in order, the index of its folder.
struct FolderPlan {
    std::vector<std::string> folders;
    std::vector<std::uint32_t> folderOfFile;
};

inline FolderPlan folderPlan(const TreeShape& shape) {
    FolderPlan plan;
    plan.folderOfFile.reserve(static_cast<std::size_t>(shape.files));
    auto spread = [&](std::size_t first, int files) {
        const std::size_t count = plan.folders.size() - first;
        for (int index = 0; index < files; ++index) {
            plan.folderOfFile.push_back(static_cast<std::uint32_t>(first + static_cast<std::size_t>(index) % count));
        }
    };
    auto inOne = [&](const std::string& folder, int files) {
        plan.folders.push_back(folder);
        plan.folderOfFile.insert(plan.folderOfFile.end(), static_cast<std::size_t>(files),
                                 static_cast<std::uint32_t>(plan.folders.size() - 1));
    };
    switch (shape.layout) {
        case TreeLayout::even:
            plan.folders = evenFolders(shape.topFolders, shape.subFolders);
            spread(0, shape.files);
            break;
        case TreeLayout::uneven:
            plan.folders = grownFolders(std::max(1, shape.files / kFilesPerFolder), shape.topFolders, 5, 5);
            spread(0, shape.files);
            break;
        case TreeLayout::deep: {
            const int folders = std::max(1, shape.files / kDeepFilesPerFolder);
            plan.folders = grownFolders(folders, shape.topFolders, 20, shape.topFolders);
            spread(0, shape.files);
            break;
        }
        case TreeLayout::flat: {
            const int flat = static_cast<int>(static_cast<std::int64_t>(shape.files) * 3 / 8);
            inOne("flat", flat);
            auto rest = evenFolders(shape.topFolders, shape.subFolders);
            plan.folders.insert(plan.folders.end(), rest.begin(), rest.end());
            spread(1, shape.files - flat);
            break;
        }
        case TreeLayout::chain: {
            const int chained = shape.files / 5;
            std::string link = "chain";
            for (int depth = 0; depth < kChainDepth; ++depth) {
                const int here = chained / kChainDepth + (depth < chained % kChainDepth ? 1 : 0);
                inOne(link, here);
                char next[16];
                std::snprintf(next, sizeof next, "/l%03d", depth + 1);
                link += next;
            }
            const std::size_t first = plan.folders.size();
            auto rest = evenFolders(shape.topFolders, shape.subFolders);
            plan.folders.insert(plan.folders.end(), rest.begin(), rest.end());
            spread(first, shape.files - chained);
            break;
        }
        case TreeLayout::single:
            inOne("flat", shape.files);
            break;
    }
    return plan;
}

inline std::vector<std::string> treeFolders(const TreeShape& shape = kTree200k) { return folderPlan(shape).folders; }

inline std::vector<TreeFile> treePlan(const TreeShape& shape = kTree200k) {
    const auto layout = folderPlan(shape);
    std::vector<TreeFile> files;
    files.reserve(static_cast<std::size_t>(shape.files));
    std::uint64_t state = 20'260'101;
    std::vector<std::size_t> originals;
    for (int index = 0; index < shape.files; ++index) {
        TreeFile file;
        char name[32];
        std::snprintf(name, sizeof name, "/f%06d.bin", index);
        file.relative = layout.folders[layout.folderOfFile[static_cast<std::size_t>(index)]] + name;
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

// Makes the folders and writes the files of a shape under `root` (which must
// be the caller's own folder), with half the threads.
inline void writeTree(const std::string& root, const TreeShape& shape) {
    for (const auto& folder : treeFolders(shape)) {
        // Folders are listed parents first.
        ::mkdir((root + "/" + folder).c_str(), 0755);
    }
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

inline const char* layoutName(TreeLayout layout) {
    switch (layout) {
        case TreeLayout::even: return "even";
        case TreeLayout::uneven: return "uneven";
        case TreeLayout::flat: return "flat";
        case TreeLayout::chain: return "chain";
        case TreeLayout::single: return "one folder";
        case TreeLayout::deep: return "deep";
    }
    return "?";
}

inline std::string describe(const TreeShape& shape) {
    std::ostringstream text;
    if (shape.layout == TreeLayout::even) {
        // As the first trees' markers say, so they are not built again.
        text << shape.files << " files in " << shape.folders() << " folders, at most " << shape.maxSize
             << " bytes, " << shape.duplicateShare << " copies";
    } else {
        text << layoutName(shape.layout) << ": " << shape.files << " files in " << treeFolders(shape).size()
             << " folders, at most " << shape.maxSize << " bytes, " << shape.duplicateShare << " copies";
    }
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
    writeTree(root, shape);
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
