#pragma once

// The deterministic tree the file benchmarks walk: 200,000 files in 5,000
// folders (50 folders of 99 sub-folders each), 40 files a folder. Sizes are
// spread log-uniformly over 0-256 KiB (most files small, as on a real disk,
// and the whole tree stays in the page cache: about 4 GB), and about 8 % of
// the files are copies of an earlier file. Built once and kept; a marker file
// next to the tree records that it is complete.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace vantry::bench {

inline constexpr int kTreeFiles = 200'000;
inline constexpr int kTopFolders = 50;
inline constexpr int kSubFolders = 99;
inline constexpr int kFolders = kTopFolders + kTopFolders * kSubFolders;  // 5,000
inline constexpr std::uint64_t kMaxSize = 256 * 1024;
inline constexpr double kDuplicateShare = 0.08;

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

inline std::vector<std::string> treeFolders() {
    std::vector<std::string> folders;
    folders.reserve(kFolders);
    for (int top = 0; top < kTopFolders; ++top) {
        char name[32];
        std::snprintf(name, sizeof name, "d%02d", top);
        folders.emplace_back(name);
        for (int sub = 0; sub < kSubFolders; ++sub) {
            char child[48];
            std::snprintf(child, sizeof child, "d%02d/s%02d", top, sub);
            folders.emplace_back(child);
        }
    }
    return folders;
}

inline std::vector<TreeFile> treePlan() {
    auto folders = treeFolders();
    std::vector<TreeFile> files;
    files.reserve(kTreeFiles);
    std::uint64_t state = 20'260'101;
    std::vector<std::size_t> originals;
    for (int index = 0; index < kTreeFiles; ++index) {
        TreeFile file;
        char name[32];
        std::snprintf(name, sizeof name, "/f%06d.bin", index);
        file.relative = folders[static_cast<std::size_t>(index) % folders.size()] + name;
        if (!originals.empty() && unit(state) < kDuplicateShare) {
            const auto& original = files[originals[splitmix(state) % originals.size()]];
            file.size = original.size;
            file.contentSeed = original.contentSeed;
        } else {
            file.size = static_cast<std::uint64_t>(std::exp(unit(state) * std::log(double(kMaxSize) + 1))) - 1;
            file.contentSeed = splitmix(state);
            originals.push_back(files.size());
        }
        files.push_back(std::move(file));
    }
    return files;
}

inline void writeContent(const std::string& path, std::uint64_t size, std::uint64_t seed) {
    std::vector<std::uint64_t> words((size + 7) / 8);
    std::uint64_t state = seed;
    for (auto& word : words) word = splitmix(state);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

// The tree's root folder: $VANTRY_BENCH_TREE, else a folder in the user's cache.
inline std::string treeRoot() {
    if (const char* given = std::getenv("VANTRY_BENCH_TREE"); given && *given) return given;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base = cache && *cache ? cache : std::string(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/.cache";
    return base + "/vantry-bench/files-tree";
}

// Builds the tree unless a complete one is there; returns its root.
inline std::string ensureTree() {
    const std::string root = treeRoot();
    const std::string marker = root + ".complete";
    if (std::filesystem::exists(marker)) return root;
    std::filesystem::remove_all(root);
    for (const auto& folder : treeFolders()) std::filesystem::create_directories(root + "/" + folder);
    const auto plan = treePlan();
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
    std::ofstream(marker) << kTreeFiles << " files in " << kFolders << " folders\n";
    return root;
}

}  // namespace vantry::bench
