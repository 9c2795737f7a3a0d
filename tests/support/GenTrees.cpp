#include "support/GenTrees.h"

#include "support/GenPathSpellings.h"

#include "platform/CommandRunner.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace vantry::test {

namespace {

// Long link targets take a page on a tmpfs from this length on.
constexpr std::size_t kInlineLinkLimit = 128;

bool isAtOrUnder(std::string_view path, std::string_view folder) {
    if (folder.empty()) return true;
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string parentOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string joinedUnder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string mountOptions(std::size_t bytes) {
    return "size=" + std::to_string(bytes) + ",mode=0755,huge=never";
}

bool mountTreeTmpfs(const std::string& folder, std::size_t bytes) {
    return ::mount("vantry-tree", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, mountOptions(bytes).c_str()) == 0;
}

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// mountinfo spells a space, a tab, a newline and a backslash as octal escapes.
std::string unescapedMountPath(std::string_view text) {
    std::string path;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 3 < text.size()) {
            const std::string digits(text.substr(index + 1, 3));
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                path.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                index += 3;
                continue;
            }
        }
        path.push_back(text[index]);
    }
    return path;
}

std::set<std::string> mountPointsBelow(const std::string& top) {
    std::set<std::string> found;
    std::ifstream mountinfo("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point)) continue;
        std::string path = unescapedMountPath(point);
        if (path.size() > top.size() && path.starts_with(top + "/")) found.insert(path.substr(top.size() + 1));
    }
    return found;
}

}  // namespace

std::int64_t tmpfsPage() {
    static const std::int64_t page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    return page;
}

std::int64_t GeneratedTree::File::allocatedBytes() const {
    return (written + tmpfsPage() - 1) / tmpfsPage() * tmpfsPage();
}

std::int64_t GeneratedTree::Link::allocatedBytes() const {
    return target.size() >= kInlineLinkLimit ? tmpfsPage() : 0;
}

std::vector<std::string> GeneratedTree::names() const {
    std::vector<std::string> all;
    for (const auto& folder : folders) all.push_back(folder.path);
    for (const auto& file : files) all.insert(all.end(), file.names.begin(), file.names.end());
    for (const auto& link : links) all.push_back(link.path);
    return all;
}

std::vector<std::string> GeneratedTree::mountPoints() const {
    std::vector<std::string> points;
    for (const auto& folder : folders) {
        if (folder.mountPoint) points.push_back(folder.path);
    }
    return points;
}

std::string GeneratedTree::fileSystemOf(std::string_view path) const {
    std::string holder;
    for (const auto& folder : folders) {
        if (folder.mountPoint && isAtOrUnder(path, folder.path) && folder.path.size() > holder.size()) {
            holder = folder.path;
        }
    }
    return holder;
}

std::optional<int> GeneratedTree::linkCountOf(std::string_view path) const {
    for (const auto& file : files) {
        if (std::find(file.names.begin(), file.names.end(), path) != file.names.end()) return file.linkCount();
    }
    for (const auto& link : links) {
        if (link.path == path) return 1;
    }
    const bool isFolder = path.empty() || std::any_of(folders.begin(), folders.end(),
                                                      [&](const Folder& folder) { return folder.path == path; });
    if (!isFolder) return std::nullopt;
    return 2 + static_cast<int>(std::count_if(folders.begin(), folders.end(),
                                              [&](const Folder& folder) { return parentOf(folder.path) == path; }));
}

std::int64_t GeneratedTree::allocatedBytes() const {
    std::int64_t total = 0;
    for (const auto& file : files) total += file.allocatedBytes();
    for (const auto& link : links) total += link.allocatedBytes();
    return total;
}

std::int64_t GeneratedTree::allocatedBytesOn(std::string_view fileSystem) const {
    std::int64_t total = 0;
    for (const auto& file : files) {
        if (fileSystemOf(file.names.front()) == fileSystem) total += file.allocatedBytes();
    }
    for (const auto& link : links) {
        if (fileSystemOf(link.path) == fileSystem) total += link.allocatedBytes();
    }
    return total;
}

std::int64_t GeneratedTree::bytesFreedIfRemoved(const std::vector<std::string>& names) const {
    std::int64_t total = 0;
    for (const auto& mount : mountPoints()) total += bytesFreedIfRemoved(names, mount);
    return total + bytesFreedIfRemoved(names, "");
}

std::int64_t GeneratedTree::bytesFreedIfRemoved(const std::vector<std::string>& names,
                                                std::string_view fileSystem) const {
    auto goes = [&](const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& removed) {
            return !removed.empty() && isAtOrUnder(name, removed);
        });
    };
    std::int64_t total = 0;
    for (const auto& file : files) {
        if (fileSystemOf(file.names.front()) == fileSystem && std::all_of(file.names.begin(), file.names.end(), goes)) {
            total += file.allocatedBytes();
        }
    }
    for (const auto& link : links) {
        if (fileSystemOf(link.path) == fileSystem && goes(link.path)) total += link.allocatedBytes();
    }
    return total;
}

std::string GeneratedTree::described() const {
    std::ostringstream out;
    const GeneratedTree& tree = *this;
    out << "tree of " << tree.folders.size() << " folders, " << tree.files.size() << " files, "
        << tree.links.size() << " links\n";
    for (const auto& folder : tree.folders) out << "  " << folder.path << "/" << (folder.mountPoint ? "  (mount)" : "") << "\n";
    for (const auto& file : tree.files) {
        out << "  file " << file.length << " bytes, " << file.written << " written:";
        for (const auto& name : file.names) out << " \"" << name << "\"";
        out << "\n";
    }
    for (const auto& link : tree.links) out << "  \"" << link.path << "\" -> \"" << link.target << "\"\n";
    out << "  chosen:";
    for (const auto& name : tree.chosen) out << " \"" << name << "\"";
    out << "\n";
    return out.str();
}

rc::Gen<GeneratedTree> genTree(TreeShape shape) {
    return rc::gen::exec([shape] {
        GeneratedTree tree;
        // Early cases are small trees, later ones reach the shape's bounds.
        const int size = std::clamp(*rc::gen::withSize([](int size) { return rc::gen::just(size); }), 0, 100);
        auto scaled = [size](int most) { return (std::max(most, 0) * size + 99) / 100; };
        int serial = 0;
        auto uniqueName = [&] { return *genFileName() + "_" + std::to_string(serial++); };
        auto drawsOneIn = [](std::size_t odds) { return *rc::gen::weightedElement<bool>({{odds - 1, false}, {1, true}}); };

        // Folders: index -1 is the top.
        std::vector<std::string> fileSystems;  // of each folder
        int mounts = 0;
        const int folderCount = *rc::gen::inRange(0, scaled(shape.maxFolders) + 1);
        for (int index = 0; index < folderCount; ++index) {
            int parent = *rc::gen::inRange(-1, index);
            std::string parentPath = parent < 0 ? std::string() : tree.folders[parent].path;
            GeneratedTree::Folder folder{joinedUnder(parentPath, uniqueName()), false};
            if (mounts < shape.maxMounts && drawsOneIn(5)) {
                folder.mountPoint = true;
                ++mounts;
            }
            fileSystems.push_back(folder.mountPoint ? folder.path : parent < 0 ? std::string() : fileSystems[parent]);
            tree.folders.push_back(std::move(folder));
        }
        auto folderPath = [&](int index) { return index < 0 ? std::string() : tree.folders[index].path; };
        auto fileSystemAt = [&](int index) { return index < 0 ? std::string() : fileSystems[index]; };

        const std::int64_t page = tmpfsPage();
        const int fileCount = *rc::gen::inRange(0, scaled(shape.maxFiles) + 1);
        for (int index = 0; index < fileCount; ++index) {
            GeneratedTree::File file;
            const std::int64_t most = std::max<std::int64_t>(shape.maxLength, 1);
            switch (*rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {2, 2}, {3, 3}, {2, 4}})) {
            case 1:  // under a page
                file.length = file.written = *rc::gen::inRange<std::int64_t>(1, std::min(page, most + 1));
                break;
            case 2:  // whole pages
                file.length = file.written = page * *rc::gen::inRange<std::int64_t>(1, std::max<std::int64_t>(2, most / page + 1));
                break;
            case 3:  // any length
                file.length = file.written = *rc::gen::inRange<std::int64_t>(1, most + 1);
                break;
            case 4:  // a hole after what was written
                file.length = *rc::gen::inRange<std::int64_t>(1, most + 1);
                file.written = *rc::gen::inRange<std::int64_t>(0, file.length);
                break;
            default:
                break;
            }
            const int home = *rc::gen::inRange(-1, folderCount);
            file.names.push_back(joinedUnder(folderPath(home), uniqueName()));
            // Hard links stay on the file system of the first name.
            std::vector<int> sameFileSystem;
            for (int candidate = -1; candidate < folderCount; ++candidate) {
                if (fileSystemAt(candidate) == fileSystemAt(home)) sameFileSystem.push_back(candidate);
            }
            int extra = *rc::gen::weightedElement<int>({{5, 0}, {3, 1}, {2, 2}, {1, 3}});
            for (int name = 0; name < std::min(extra, shape.maxExtraNames); ++name) {
                file.names.push_back(joinedUnder(folderPath(*rc::gen::elementOf(sameFileSystem)), uniqueName()));
            }
            tree.files.push_back(std::move(file));
        }

        const int linkCount = *rc::gen::inRange(0, scaled(shape.maxLinks) + 1);
        for (int index = 0; index < linkCount; ++index) {
            const int home = *rc::gen::inRange(-1, folderCount);
            GeneratedTree::Link link{joinedUnder(folderPath(home), uniqueName()), {}};
            auto existing = tree.names();
            std::string up;
            for (char c : folderPath(home)) {
                if (c == '/') up += "../";
            }
            if (home >= 0) up += "../";
            if (existing.empty() || drawsOneIn(4)) {
                link.target = "missing_" + std::to_string(serial++);
            } else if (!tree.links.empty() && drawsOneIn(4)) {
                // ".." after another link: the kernel leaves where that link
                // leads, not the folder it lies in.
                const auto& through = *rc::gen::elementOf(tree.links);
                const std::string to = *rc::gen::elementOf(existing);
                link.target = up + through.path + "/../" + to.substr(to.rfind('/') + 1);
            } else {
                link.target = up + *rc::gen::elementOf(existing);
            }
            // A long target resolves the same: "./" over and over in front.
            if (shape.longLinks && drawsOneIn(3)) {
                while (link.target.size() < kInlineLinkLimit + 2) link.target = "./" + link.target;
            } else if (link.target.size() >= kInlineLinkLimit) {
                link.target = "missing_" + std::to_string(serial++);
            }
            tree.links.push_back(std::move(link));
        }

        // The chosen names: about one in four, none inside another chosen one.
        std::vector<std::string> picked;
        for (const auto& name : tree.names()) {
            if (drawsOneIn(4)) picked.push_back(name);
        }
        for (const auto& name : picked) {
            bool inside = std::any_of(picked.begin(), picked.end(), [&](const std::string& other) {
                return other != name && isAtOrUnder(name, other);
            });
            if (!inside) tree.chosen.push_back(name);
        }
        return tree;
    });
}

std::expected<TreeGround, std::string> TreeGround::make(std::string folder, std::size_t bytes, std::string within) {
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return std::unexpected(failure("cannot make", folder));
    TreeGround ground(std::move(folder), bytes, std::move(within));
    if (auto cleared = ground.clear(); !cleared) return std::unexpected(cleared.error());
    return ground;
}

TreeGround::TreeGround(TreeGround&& other) noexcept
    : folder_(std::move(other.folder_)), within_(std::move(other.within_)), bytes_(other.bytes_),
      mounted_(other.mounted_) {
    other.mounted_ = false;
}

TreeGround::~TreeGround() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

std::expected<void, std::string> TreeGround::clear() {
    // Detaching the top takes every mount below it along.
    if (mounted_ && ::umount2(folder_.c_str(), MNT_DETACH) != 0) return std::unexpected(failure("cannot unmount", folder_));
    mounted_ = false;
    if (!mountTreeTmpfs(folder_, bytes_)) return std::unexpected(failure("cannot mount a tmpfs on", folder_));
    mounted_ = true;
    return {};
}

std::expected<void, std::string> TreeGround::materialise(const GeneratedTree& tree) {
    if (auto cleared = clear(); !cleared) return cleared;
    const std::string treeTop = top();
    if (!within_.empty() && ::mkdir(treeTop.c_str(), 0755) != 0) return std::unexpected(failure("cannot make", treeTop));
    auto at = [&treeTop](const std::string& name) { return treeTop + "/" + name; };
    for (const auto& folder : tree.folders) {
        if (::mkdir(at(folder.path).c_str(), 0755) != 0) return std::unexpected(failure("cannot make", at(folder.path)));
        if (folder.mountPoint && !mountTreeTmpfs(at(folder.path), 16u << 20)) {
            return std::unexpected(failure("cannot mount a tmpfs on", at(folder.path)));
        }
    }
    const std::string block(static_cast<std::size_t>(tmpfsPage()), 'g');
    for (const auto& file : tree.files) {
        const std::string first = at(file.names.front());
        int fd = ::open(first.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return std::unexpected(failure("cannot make", first));
        std::int64_t left = file.written;
        bool written = true;
        while (left > 0 && written) {
            auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(left, tmpfsPage()));
            written = ::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk);
            left -= static_cast<std::int64_t>(chunk);
        }
        written = written && ::ftruncate(fd, file.length) == 0;
        ::close(fd);
        if (!written) return std::unexpected(failure("cannot fill", first));
        for (std::size_t name = 1; name < file.names.size(); ++name) {
            if (::link(first.c_str(), at(file.names[name]).c_str()) != 0) {
                return std::unexpected(failure("cannot link", at(file.names[name])));
            }
        }
    }
    for (const auto& link : tree.links) {
        if (::symlink(link.target.c_str(), at(link.path).c_str()) != 0) {
            return std::unexpected(failure("cannot make the link", at(link.path)));
        }
    }
    return {};
}

std::optional<std::int64_t> usedBytes(const std::string& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.f_blocks - info.f_bfree) * static_cast<std::int64_t>(info.f_bsize);
}

std::optional<std::int64_t> diskUsage(const std::string& folder, bool oneFileSystem) {
    std::vector<std::string> arguments{"-s", "-B1"};
    if (oneFileSystem) arguments.push_back("-x");
    arguments.insert(arguments.end(), {"--", folder});
    auto result = runCommand("du", arguments, 60.0);
    if (result.exit != 0) return std::nullopt;
    std::istringstream fields(result.out);
    std::int64_t bytes = -1;
    if (!(fields >> bytes)) return std::nullopt;
    return bytes;
}

std::string treeDisagreements(const GeneratedTree& tree, const std::string& top) {
    std::ostringstream said;
    auto path = [&](const std::string& name) { return name.empty() ? top : top + "/" + name; };
    auto deviceOf = [&](const std::string& fileSystem) -> std::optional<dev_t> {
        struct stat info {};
        if (::lstat(path(fileSystem).c_str(), &info) != 0) return std::nullopt;
        return info.st_dev;
    };
    const auto topDevice = deviceOf("");

    if (struct stat info {}; ::lstat(top.c_str(), &info) != 0 || static_cast<int>(info.st_nlink) != tree.linkCountOf("")) {
        said << "the top shows " << info.st_nlink << " links, the model " << tree.linkCountOf("").value_or(-1) << "\n";
    }
    auto checkName = [&](const std::string& name, mode_t type, std::int64_t allocated) {
        struct stat info {};
        if (::lstat(path(name).c_str(), &info) != 0) {
            said << "\"" << name << "\" is missing: " << std::strerror(errno) << "\n";
            return;
        }
        if ((info.st_mode & S_IFMT) != type) said << "\"" << name << "\" is of another type\n";
        if (static_cast<int>(info.st_nlink) != tree.linkCountOf(name)) {
            said << "\"" << name << "\" shows " << info.st_nlink << " links, the model "
                 << tree.linkCountOf(name).value_or(-1) << "\n";
        }
        if (allocated >= 0 && static_cast<std::int64_t>(info.st_blocks) * 512 != allocated) {
            said << "\"" << name << "\" has " << info.st_blocks * 512 << " bytes allocated, the model " << allocated << "\n";
        }
        if (info.st_dev != deviceOf(tree.fileSystemOf(name))) {
            said << "\"" << name << "\" is not on the file system of \"" << tree.fileSystemOf(name) << "\"\n";
        }
    };
    for (const auto& folder : tree.folders) {
        checkName(folder.path, S_IFDIR, 0);
        if (folder.mountPoint && deviceOf(folder.path) == topDevice) {
            said << "\"" << folder.path << "\" is on the top's file system\n";
        }
    }
    for (const auto& file : tree.files) {
        for (const auto& name : file.names) checkName(name, S_IFREG, file.allocatedBytes());
        struct stat info {};
        if (::lstat(path(file.names.front()).c_str(), &info) == 0 && info.st_size != file.length) {
            said << "\"" << file.names.front() << "\" is " << info.st_size << " bytes long, the model " << file.length << "\n";
        }
    }
    for (const auto& link : tree.links) {
        checkName(link.path, S_IFLNK, link.allocatedBytes());
        char target[4096];
        ssize_t length = ::readlink(path(link.path).c_str(), target, sizeof target);
        if (length < 0 || std::string(target, static_cast<std::size_t>(length)) != link.target) {
            said << "\"" << link.path << "\" leads elsewhere than \"" << link.target << "\"\n";
        }
    }

    auto points = tree.mountPoints();
    std::set<std::string> modelled(points.begin(), points.end());
    if (auto onDisk = mountPointsBelow(top); onDisk != modelled) {
        said << "mount points on disk:";
        for (const auto& point : onDisk) said << " \"" << point << "\"";
        said << "; in the model:";
        for (const auto& point : modelled) said << " \"" << point << "\"";
        said << "\n";
    }
    points.insert(points.begin(), std::string());
    for (const auto& fileSystem : points) {
        auto used = usedBytes(path(fileSystem));
        if (used != tree.allocatedBytesOn(fileSystem)) {
            said << "the file system of \"" << fileSystem << "\" uses " << used.value_or(-1) << " bytes, the model "
                 << tree.allocatedBytesOn(fileSystem) << "\n";
        }
    }
    return said.str();
}

}  // namespace vantry::test
