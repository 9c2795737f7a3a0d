#pragma once

#include "ui/services/ThumbnailSources.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace vantry {

// The pixel edge a request is served at: the first of 64, 96, 128, 192,
// 256, 384, 512, 768, 1024, 1536, 2048 that `pixels` does not exceed, else 3072.
int pixelBucket(double pixels);

// The one cache of file thumbnails: pictures under a byte budget (128 MiB,
// least recently used out first, never the last one), sizes bucketed so
// near sizes share one picture, duplicate requests joined into one load, at
// most six generations at once with the requests a view waits for served
// before those that only warm the cache.
//
// A picture is cached for the file as it is now: the key holds the path, the
// bucket and the file's identity and size and times, so a file replaced at
// the same path never shows its old picture. Each generation runs on the
// store's own threads within a time budget; when the budget runs out the
// slot is released, the type icon stands in, and the late picture is
// dropped, so a stuck read never holds up later thumbnails. A finished load
// answers only callers whose context object still exists.
// Main thread only.
class ThumbnailStore : public QObject {
    Q_OBJECT
public:
    // A picture, or the mark that the file's type icon stands for it (the
    // views draw that icon: FileTypeIcon).
    struct Thumbnail {
        QImage image;  // null for an icon
        bool isIcon = false;
        std::int64_t bytes = 0;  // width × height × 4 of the picture; 0 for an icon
    };

    // Makes the picture on a worker thread; nothing means "show the type icon".
    using Generator = std::function<std::optional<QImage>(const std::string& path, int pixels)>;

    struct Options {
        std::int64_t budgetBytes = 134'217'728;
        int maxConcurrent = 6;
        std::chrono::milliseconds generationBudget{10'000};
        Generator generator;  // the Linux sources when empty
    };

    // The store of the process, made on first use and never released.
    static ThumbnailStore& shared();

    ThumbnailStore();
    explicit ThumbnailStore(Options options, QObject* parent = nullptr);
    ~ThumbnailStore() override;

    // The picture at the bucket if held, else the held size of this file
    // nearest to the bucket (the one stored first on a tie), else nothing.
    std::optional<Thumbnail> cachedThumbnail(const std::string& path, double pixels);

    // The picture at the bucket, generated when needed; `done` runs on the
    // main thread (at once when held), and not at all once `context` is gone.
    // Never fails: a file that gives no picture gets its type icon.
    void thumbnail(const std::string& path, double pixels, bool warming, QObject* context,
                   std::function<void(const Thumbnail&)> done);

    // Warms the cache for the files not yet held at the bucket.
    void warm(const std::vector<std::string>& paths, double pixels);

    std::int64_t bytes() const { return bytes_; }
    int running() const { return running_; }
    std::size_t entryCount() const { return entries_.size(); }
    // The buckets held for the file as it is now, in the order stored.
    std::vector<int> heldBuckets(const std::string& path) const;

    // The type icon of a file, as a thumbnail (the placeholder and the fallback).
    static Thumbnail iconThumbnail();

private:
    // The file as it is now; all zero when it cannot be seen.
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, modified = 0, changed = 0;
        auto operator<=>(const Stamp&) const = default;
    };
    struct Subject {
        std::string path;
        Stamp stamp;
        auto operator<=>(const Subject&) const = default;
    };
    struct Key {
        Subject subject;
        int pixels = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Thumbnail thumbnail;
        std::uint64_t tick = 0;
    };
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const Thumbnail&)> done;
    };
    struct Load {
        Key key;
        bool warming = false;
        std::vector<Waiter> waiters;
        std::uint64_t generation = 0;
    };

    static Stamp stampOf(const std::string& path);
    std::optional<Thumbnail> lookup(const Key& key);
    void acquire(const std::shared_ptr<Load>& load);
    void start(const std::shared_ptr<Load>& load);
    void finish(std::uint64_t generation, std::optional<QImage> picture);
    void complete(const std::shared_ptr<Load>& load, const Thumbnail& thumbnail);
    void release();
    void store(const Key& key, const Thumbnail& thumbnail);
    void evictIfNeeded();

    Options options_;
    std::map<Key, Entry> entries_;
    std::map<Subject, std::vector<int>> held_;
    std::map<Key, std::shared_ptr<Load>> tasks_;
    std::int64_t bytes_ = 0;
    std::uint64_t tick_ = 0;
    int running_ = 0;
    std::deque<std::shared_ptr<Load>> demandWaiters_;
    std::deque<std::shared_ptr<Load>> warmWaiters_;
    std::map<std::uint64_t, std::shared_ptr<Load>> generating_;  // by generation
    std::map<std::uint64_t, bool> abandonedGenerations_;  // whether the pool grew for it
    std::uint64_t nextGeneration_ = 1;
    int abandoned_ = 0;  // generations past their budget whose threads still run
    std::unique_ptr<QThreadPool> pool_;
};

}  // namespace vantry
