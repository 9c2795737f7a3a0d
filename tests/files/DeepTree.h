/*
 * Builds a chain of folders one step at a time, each opened relative to the one before, and keeps
 * a handle on the deepest for the object's life. Writing, linking and measuring go through that
 * handle with a short name; the full paths handed back are only text. The destructor starts again
 * from the base folder and removes the chain depth first, so the base must outlive the object.
 */
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantry::test {

// A chain of folders whose full path is longer than the kernel takes in one
// call (4,096 bytes), made and removed through folder handles: no call here
// is ever handed the whole path. The top of the chain is `base`/deep.
class DeepTree {
public:
    // With 24 levels the loop makes 25 folders: deep, then 24 with names of 200 letters. Those add
    // 24 × 201 = 4,824 bytes to the path, which passes the limit whatever the length of base.
    explicit DeepTree(const std::string& base, int levels = 24) : base_(base) {
        const std::string name(200, 'd');
        int folder = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) throw std::runtime_error("cannot open " + base);
        bottom_ = base + "/deep";
        std::string step = "deep";
        for (int level = 0; level <= levels; ++level) {
            if (::mkdirat(folder, step.c_str(), 0755) != 0) throw std::runtime_error("mkdirat failed");
            int next = ::openat(folder, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            // Checked only after the parent's handle is closed, so a failed open leaves none
            // behind.
            if (next < 0) throw std::runtime_error("openat failed");
            folder = next;
            // Adds the name that the next round will create, so the last round adds nothing and
            // bottom_ ends at the folder opened last.
            if (level < levels) bottom_ += "/" + name;
            step = name;
        }
        bottomFd_ = folder;
    }

    ~DeepTree() {
        ::close(bottomFd_);
        int base = ::open(base_.c_str(), O_DIRECTORY | O_CLOEXEC);
        if (base >= 0) {
            removeAt(base, "deep");
            ::close(base);
        }
    }

    // One object owns the handle and the folders; a copy would close and remove them a second
    // time.
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    // The deepest folder; its path is longer than 4,096 bytes.
    const std::string& bottom() const { return bottom_; }
    std::string top() const { return base_ + "/deep"; }

    // A file in the deepest folder; returns its full path.
    std::string write(std::string_view name, std::string_view contents) {
        // A string_view need not end in a null byte, which openat requires, so the name is copied.
        const std::string file(name);
        int fd = ::openat(bottomFd_, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("cannot create " + file);
        std::size_t written = 0;
        while (written < contents.size()) {
            // write may take fewer bytes than asked, so the rest follows in further rounds.
            ssize_t got = ::write(fd, contents.data() + written, contents.size() - written);
            if (got <= 0) break;
            written += static_cast<std::size_t>(got);
        }
        ::close(fd);
        return bottom_ + "/" + file;
    }

    // The target is stored as given: a relative one such as a.bin is looked up from the deepest
    // folder.
    std::string symlink(std::string_view name, const std::string& target) {
        const std::string link(name);
        if (::symlinkat(target.c_str(), bottomFd_, link.c_str()) != 0) throw std::runtime_error("symlinkat failed");
        return bottom_ + "/" + link;
    }

    // The allocated bytes of an entry of the deepest folder.
    std::int64_t allocated(std::string_view name) const {
        struct stat info {};
        ::fstatat(bottomFd_, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW);
        // st_blocks counts units of 512 bytes, whatever block size the file system uses.
        return static_cast<std::int64_t>(info.st_blocks) * 512;
    }

private:
    static void removeAt(int folder, const char* name) {
        struct stat info {};
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
        if (S_ISDIR(info.st_mode)) {
            // Opened for reading, since an O_PATH handle cannot be listed. O_NOFOLLOW keeps the
            // removal from leaving the tree through a link.
            int inner = ::openat(folder, name, O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                // On success the listing owns inner and closedir closes it; only on failure is
                // inner closed directly.
                DIR* listing = ::fdopendir(inner);
                if (listing) {
                    while (const dirent* entry = ::readdir(listing)) {
                        std::string_view child = entry->d_name;
                        // Children go first, because AT_REMOVEDIR works on empty folders only.
                        if (child != "." && child != "..") removeAt(::dirfd(listing), entry->d_name);
                    }
                    ::closedir(listing);
                } else {
                    ::close(inner);
                }
            }
            ::unlinkat(folder, name, AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name, 0);
        }
    }

    std::string base_;
    std::string bottom_;
    int bottomFd_ = -1;
};

}  // namespace vantry::test
