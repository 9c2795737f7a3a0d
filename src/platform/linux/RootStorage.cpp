#include "platform/FolderNames.h"
#include "platform/RootStorage.h"

#include "base/Text.h"
#include "platform/HostKernel.h"
#include "platform/MountTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <set>

namespace vantry {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string fileText(const std::string& path) { return trimmed(readKernelFile(path).value_or("")); }

// A name sysfs could hold: no separators, nothing that walks out of the folder.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

class BlockClass {
public:
    explicit BlockClass(std::string_view root) : folder_(underRoot(root, "/sys/class/block")) {
        names_ = folderNames(folder_);
    }

    std::optional<std::string> byDeviceNumber(const std::string& number) const {
        for (const auto& name : names_)
            if (fileText(folder_ + "/" + name + "/dev") == number) return name;
        return std::nullopt;
    }

    std::optional<std::string> byMapperName(const std::string& mapper) const {
        for (const auto& name : names_)
            if (fileText(folder_ + "/" + name + "/dm/name") == mapper) return name;
        return std::nullopt;
    }

    bool contains(const std::string& name) const { return std::find(names_.begin(), names_.end(), name) != names_.end(); }

    BlockDevice describe(const std::string& name) const {
        const std::string base = folder_ + "/" + name;
        return BlockDevice{name, fileText(base + "/dm/uuid"), fileText(base + "/dm/name"), exists(base + "/partition"),
                           !folderNames(base + "/slaves").empty()};
    }

    // What a device sits on: a partition's disk, a mapper's or array's members.
    std::vector<std::string> below(const BlockDevice& device) const {
        std::vector<std::string> found;
        if (device.isPartition) {
            for (const auto& disk : names_)
                if (disk != device.name && exists(folder_ + "/" + disk + "/" + device.name)) found.push_back(disk);
        }
        for (auto& member : folderNames(folder_ + "/" + device.name + "/slaves"))
            if (plainName(member)) found.push_back(std::move(member));
        return found;
    }

private:
    std::string folder_;
    std::vector<std::string> names_;
};

// The device first, then what each sits on, each once.
std::vector<BlockDevice> chainBelow(const BlockClass& blocks, const std::string& first) {
    std::vector<BlockDevice> chain;
    std::deque<std::string> waiting{first};
    std::set<std::string> seen;
    while (!waiting.empty()) {
        std::string name = std::move(waiting.front());
        waiting.pop_front();
        if (!plainName(name) || !seen.insert(name).second) continue;
        BlockDevice device = blocks.describe(name);
        for (auto& next : blocks.below(device)) waiting.push_back(std::move(next));
        chain.push_back(std::move(device));
    }
    return chain;
}

}  // namespace

std::vector<std::string> disksOf(const std::vector<BlockDevice>& chain) {
    std::vector<std::string> found;
    for (const auto& device : chain)
        if (!device.isPartition && !device.isAssembled && device.mapperUuid.empty()) found.push_back(device.name);
    return found;
}

std::vector<std::string> RootStorage::disks() const { return disksOf(chain); }

bool RootStorage::encrypted() const {
    return std::any_of(chain.begin(), chain.end(),
                       [](const BlockDevice& device) { return device.mapperUuid.starts_with("CRYPT-"); });
}

std::optional<BlockDevice> RootStorage::logicalVolume() const {
    if (!chain.empty() && chain.front().mapperUuid.starts_with("LVM-")) return chain.front();
    return std::nullopt;
}

std::optional<RootStorage> readRootStorage(std::string_view root) {
    std::optional<MountEntry> mount;
    for (auto& entry : MountTable::read(root))
        if (entry.mountPoint == "/") mount = std::move(entry);  // the last mount of "/" is the one in use
    if (!mount) return std::nullopt;

    RootStorage storage{mount->fileSystemType, mount->source, {}};
    BlockClass blocks(root);
    // Btrfs and a few others mount with an anonymous device number: the
    // source names the device then.
    std::optional<std::string> first = blocks.byDeviceNumber(mount->deviceNumber);
    if (!first && mount->source.starts_with("/dev/mapper/")) {
        first = blocks.byMapperName(mount->source.substr(std::string_view("/dev/mapper/").size()));
    } else if (!first && mount->source.starts_with("/dev/")) {
        std::string name = mount->source.substr(mount->source.rfind('/') + 1);
        if (blocks.contains(name)) first = name;
    }
    if (!first) return storage;
    storage.chain = chainBelow(blocks, *first);
    return storage;
}

std::vector<BlockDevice> readBlockChain(std::string_view root, const std::string& device) {
    BlockClass blocks(root);
    if (!plainName(device) || !blocks.contains(device)) return {};
    return chainBelow(blocks, device);
}

}  // namespace vantry
