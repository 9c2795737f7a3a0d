#pragma once

#include "base/Dates.h"
#include "model/LastOpened.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vantry {

class FolderSizeStream;

// The disk browser's view of one folder: a shallow listing that never walks
// (sub-folder sizes come only from the size cache), and a stream of batched
// sizes for the sub-folders not yet measured.
struct FolderListing {
    struct Entry {
        std::string path;
        std::string name;
        bool isDirectory = false;           // a folder that is not a package
        std::optional<std::int64_t> bytes;  // absent for a folder or package not yet measured
        LastOpened lastOpened = LastOpened::never();
        std::optional<Date> created;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Listing {
        std::vector<Entry> entries;  // in listing order
        bool rootUnreadable = false;
    };

    struct Update {
        std::map<std::string, std::int64_t> sizes;  // measured since the last update
        std::set<std::string> blocked;              // measured as unreadable since the last update
        int remaining = 0;                          // folders not yet measured

        friend bool operator==(const Update&, const Update&) = default;
    };

    // The folder's entries, hidden names skipped. Runs on the caller's thread.
    static Listing list(const std::string& folder);

    // Measures every entry whose size is absent, in parallel, and streams the
    // results no more often than `throttleSeconds` (negative counts as 0),
    // plus once at the end. `uptime` is the clock the throttle reads.
    static std::unique_ptr<FolderSizeStream> sizes(const std::vector<Entry>& entries, double throttleSeconds,
                                                   std::function<double()> uptime = {});
};

// The updates of one sizing run, buffered without bound so the measuring
// never waits for the reader. Destroying the stream cancels the run.
class FolderSizeStream {
public:
    ~FolderSizeStream();
    FolderSizeStream(const FolderSizeStream&) = delete;
    FolderSizeStream& operator=(const FolderSizeStream&) = delete;

    // The next update, waiting for it; nothing once the stream has finished.
    std::optional<FolderListing::Update> next();

    // Stops the walks at their next entry; no size of an interrupted folder is
    // remembered. The stream then finishes.
    void cancel();

private:
    friend struct FolderListing;
    FolderSizeStream() = default;

    void yield(FolderListing::Update update);
    void finish();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FolderListing::Update> buffered_;
    bool finished_ = false;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::thread worker_;
};

}  // namespace vantry
