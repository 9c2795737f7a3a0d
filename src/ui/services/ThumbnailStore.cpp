/*
 * Answers thumbnail requests from memory or from a generator on pool threads. A miss becomes a
 * Load: acquire starts or queues it, start hands it to the pool, and either finish or the time-out
 * ends it with store, complete and release, in that order; release then starts the next queued
 * load. generating_ settles the race between those two, as whichever removes the generation first
 * gives the answer. Maps and counters are touched on the main thread alone, and workers hand their
 * pictures back through a queued call.
 */
#include "ui/services/ThumbnailStore.h"

#include "base/services/LaneDrain.h"

#include <QThreadPool>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace vantry {

namespace {

// Must stay ascending, because pixelBucket returns the first step that is large enough.
constexpr int kLadder[] = {64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};
constexpr int kLargest = 3072;
// Threads a stuck generation may keep beyond the six slots.
constexpr int kMostAbandoned = 32;

}  // namespace

// Rounds up to a step: 96 stays 96, 97 becomes 128, and 5000 gets the largest size, 3072.
int pixelBucket(double pixels) {
    for (int step : kLadder) {
        if (!(pixels > step)) return step;  // NaN takes the smallest step
    }
    return kLargest;
}

ThumbnailStore& ThumbnailStore::shared() {
    static auto* store = [] {
        auto* made = new ThumbnailStore();  // lives as long as the process
        // Its generations read Qt's file-type database, which goes at exit.
        drainAtExit(made->pool_.get());
        return made;
    }();
    return *store;
}

ThumbnailStore::ThumbnailStore() : ThumbnailStore(Options{}) {}

ThumbnailStore::ThumbnailStore(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), pool_(std::make_unique<QThreadPool>()) {
    if (!options_.generator) {
        options_.generator = [](const std::string& path, int pixels) {
            return ThumbnailSources::generate(path, pixels, ThumbnailSources::Limits{});
        };
    }
    // At least one slot: with none, acquire would queue each load and no release would come to
    // start it.
    options_.maxConcurrent = std::max(1, options_.maxConcurrent);
    pool_->setMaxThreadCount(options_.maxConcurrent);
}

ThumbnailStore::~ThumbnailStore() {
    // Waits for the generations still running before anything they report to goes.
    pool_.reset();
}

ThumbnailStore::Stamp ThumbnailStore::stampOf(const std::string& path) {
    struct stat info {};
    // lstat describes a symbolic link itself, not its target. Times are folded into nanoseconds (2
    // s and 5 ns give 2000000005), so two writes within one second can still yield different
    // stamps.
    if (::lstat(path.c_str(), &info) != 0) return {};
    return Stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::int64_t>(info.st_size),
                 static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                 static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

ThumbnailStore::Thumbnail ThumbnailStore::iconThumbnail() {
    return Thumbnail{QImage(), true, 0};
}

std::optional<ThumbnailStore::Thumbnail> ThumbnailStore::lookup(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    // A hit counts as use: the tick is the only age evictIfNeeded goes by.
    found->second.tick = ++tick_;
    return found->second.thumbnail;
}

std::optional<ThumbnailStore::Thumbnail> ThumbnailStore::cachedThumbnail(const std::string& path, double pixels) {
    const Key key{{path, stampOf(path)}, pixelBucket(pixels)};
    if (auto hit = lookup(key)) return hit;
    auto held = held_.find(key.subject);
    if (held == held_.end()) return std::nullopt;
    // evictIfNeeded erases a list once it is empty, so a list found here has a front.
    int nearest = held->second.front();
    for (int size : held->second) {
        // Strictly nearer, so a tie keeps the earlier one: for 256 with 128 and then 384 held,
        // both are 128 away and 128 stays.
        if (std::abs(size - key.pixels) < std::abs(nearest - key.pixels)) nearest = size;
    }
    return lookup(Key{key.subject, nearest});
}

std::vector<int> ThumbnailStore::heldBuckets(const std::string& path) const {
    auto held = held_.find(Subject{path, stampOf(path)});
    return held == held_.end() ? std::vector<int>{} : held->second;
}

void ThumbnailStore::thumbnail(const std::string& path, double pixels, bool warming, QObject* context,
                               std::function<void(const Thumbnail&)> done) {
    const Key key{{path, stampOf(path)}, pixelBucket(pixels)};
    // A gone context and a missing one both read as a null QPointer; hasContext tells them apart,
    // so requests made without a context are still answered.
    Waiter waiter{context, context != nullptr, std::move(done)};
    if (auto hit = lookup(key)) {
        if (waiter.done) waiter.done(*hit);
        return;
    }
    if (auto running = tasks_.find(key); running != tasks_.end()) {
        // Joining adds a waiter and nothing else; the load keeps its queue and its place there.
        running->second->waiters.push_back(std::move(waiter));
        return;
    }
    auto load = std::make_shared<Load>();
    load->key = key;
    load->warming = warming;
    load->waiters.push_back(std::move(waiter));
    // Registered before acquire, which may complete the load at once; complete has to find it here
    // to remove it.
    tasks_[key] = load;
    acquire(load);
}

void ThumbnailStore::warm(const std::vector<std::string>& paths, double pixels) {
    const int bucket = pixelBucket(pixels);
    for (const auto& path : paths) {
        // Tested without lookup, so warming does not make held pictures look recently used.
        if (entries_.contains(Key{{path, stampOf(path)}, bucket})) continue;
        thumbnail(path, pixels, true, nullptr, {});
    }
}

void ThumbnailStore::acquire(const std::shared_ptr<Load>& load) {
    if (running_ >= options_.maxConcurrent) {
        (load->warming ? warmWaiters_ : demandWaiters_).push_back(load);
        return;
    }
    start(load);
}

void ThumbnailStore::start(const std::shared_ptr<Load>& load) {
    // Takes a slot that the caller has made sure is free; each way out of a started load gives it
    // back through one release().
    ++running_;
    // Another request may have stored this size while the load waited.
    if (auto hit = lookup(load->key)) {
        complete(load, *hit);
        release();
        return;
    }
    const std::uint64_t generation = nextGeneration_++;
    load->generation = generation;
    generating_[generation] = load;
    // Shared by the worker and the timer, either of which may outlast the other, and atomic
    // because they run on different threads.
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    pool_->start([this, generation, abandoned, generator = options_.generator, path = load->key.subject.path,
                  pixels = load->key.pixels] {
        // A generation that ran out of time before it got a thread is not started.
        std::optional<QImage> picture = abandoned->load() ? std::nullopt : generator(path, pixels);
        QMetaObject::invokeMethod(
            this,
            [this, generation, picture = std::move(picture)]() mutable { finish(generation, std::move(picture)); },
            Qt::QueuedConnection);
    });
    // The budget runs from here, so time spent waiting for a pool thread counts too.
    QTimer::singleShot(options_.generationBudget, this, [this, generation, abandoned] {
        auto found = generating_.find(generation);
        if (found == generating_.end()) return;
        // Out of time: its thread is given up for now and another takes its place.
        abandoned->store(true);
        const bool grow = abandoned_ < kMostAbandoned;
        // With 6 slots the first time-out raises the pool to 7 threads, so the load that release()
        // starts below does not wait behind the stuck one.
        if (grow) pool_->setMaxThreadCount(options_.maxConcurrent + ++abandoned_);
        auto load = found->second;
        generating_.erase(found);
        abandonedGenerations_[generation] = grow;
        Thumbnail icon = iconThumbnail();
        // The icon is cached like a picture, so the unchanged file is not tried again at this size
        // while the entry lasts.
        store(load->key, icon);
        complete(load, icon);
        release();
    });
}

void ThumbnailStore::finish(std::uint64_t generation, std::optional<QImage> picture) {
    auto found = generating_.find(generation);
    if (found == generating_.end()) {
        // A late picture: its caller has had the icon already, and its thread is back.
        if (auto late = abandonedGenerations_.find(generation); late != abandonedGenerations_.end()) {
            // Shrinks the pool only if this generation had grown it; otherwise abandoned_ would
            // drop below the threads really added.
            if (late->second) pool_->setMaxThreadCount(options_.maxConcurrent + --abandoned_);
            abandonedGenerations_.erase(late);
        }
        return;
    }
    auto load = found->second;
    generating_.erase(found);
    Thumbnail thumbnail;
    if (picture && !picture->isNull()) {
        // Widened before multiplying, so the product cannot overflow an int. A 256 × 128 picture
        // counts 131072 bytes.
        thumbnail.bytes = static_cast<std::int64_t>(picture->width()) * picture->height() * 4;
        thumbnail.image = std::move(*picture);
    } else {
        thumbnail = iconThumbnail();
    }
    store(load->key, thumbnail);
    complete(load, thumbnail);
    release();
}

void ThumbnailStore::complete(const std::shared_ptr<Load>& load, const Thumbnail& thumbnail) {
    // Removed before the callbacks run: one that asks for the same key again then cannot append to
    // the waiters being walked.
    if (auto task = tasks_.find(load->key); task != tasks_.end() && task->second == load) tasks_.erase(task);
    for (auto& waiter : load->waiters) {
        if (!waiter.done || (waiter.hasContext && !waiter.context)) continue;
        waiter.done(thumbnail);
    }
    load->waiters.clear();
}

void ThumbnailStore::release() {
    --running_;
    // Warming loads start only when no view request is queued. start may find its picture already
    // held and call release again, so several queued loads can end within one call.
    std::deque<std::shared_ptr<Load>>* queue = !demandWaiters_.empty() ? &demandWaiters_
                                               : !warmWaiters_.empty() ? &warmWaiters_
                                                                       : nullptr;
    if (!queue) return;
    auto next = queue->front();
    queue->pop_front();
    start(next);
}

void ThumbnailStore::store(const Key& key, const Thumbnail& thumbnail) {
    // Storing a key twice would count its bytes twice and list its bucket twice in held_.
    if (entries_.contains(key)) return;
    entries_[key] = Entry{thumbnail, ++tick_};
    held_[key.subject].push_back(key.pixels);
    bytes_ += thumbnail.bytes;
    evictIfNeeded();
}

void ThumbnailStore::evictIfNeeded() {
    while (bytes_ > options_.budgetBytes && entries_.size() >= 2) {
        // Age alone decides: an icon weighs 0 bytes, yet an old one goes before a newer picture,
        // and the loop runs on until the budget is met.
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const auto& a, const auto& b) { return a.second.tick < b.second.tick; });
        // Copied, since erasing the entry destroys the original and held_ still has to be updated
        // with it.
        const Key key = oldest->first;
        bytes_ -= oldest->second.thumbnail.bytes;
        entries_.erase(oldest);
        auto held = held_.find(key.subject);
        if (held == held_.end()) continue;
        std::erase(held->second, key.pixels);
        if (held->second.empty()) held_.erase(held);
    }
}

}  // namespace vantry
