#pragma once

#include "support/TestEnvironment.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantry::test {

// A recorded system root with the disks a computer keeps snapshots and
// backups on: "/" on nvme0n1p2, a second partition nvme0n1p3 on the same
// disk, a USB disk sdb with sdb1; the mount table, sysfs, /dev/disk/by-uuid,
// and the settings of Timeshift and snapper as those tools write them.
class SnapshotDisks {
public:
    static constexpr const char* kSystemUuid = "1111-system";
    static constexpr const char* kSameDiskUuid = "2222-samedisk";
    static constexpr const char* kUsbUuid = "3333-usb";

    explicit SnapshotDisks(const std::string& rootFileSystem = "ext4") {
        device("nvme0n1", "259:0");
        partition("nvme0n1", "nvme0n1p2", "259:2", kSystemUuid);
        partition("nvme0n1", "nvme0n1p3", "259:3", kSameDiskUuid);
        device("sdb", "8:16");
        partition("sdb", "sdb1", "8:17", kUsbUuid);
        mounts_.push_back("22 1 259:2 / / rw,relatime - " + rootFileSystem + " /dev/nvme0n1p2 rw");
        writeMounts();
    }

    const std::string& path() const { return root.path(); }

    // The USB disk (or the other partition) mounted at `where`.
    void mountUsbAt(const std::string& where) {
        mounts_.push_back("40 22 8:17 / " + where + " rw,nosuid - ext4 /dev/sdb1 rw");
        writeMounts();
    }
    void mountSameDiskAt(const std::string& where) {
        mounts_.push_back("41 22 259:3 / " + where + " rw - ext4 /dev/nvme0n1p3 rw");
        writeMounts();
    }

    // /etc/timeshift/timeshift.json as Timeshift writes it.
    void timeshift(const std::string& deviceUuid, bool btrfsMode) {
        root.write("etc/timeshift/timeshift.json",
                   "{\n  \"backup_device_uuid\" : \"" + deviceUuid + "\",\n  \"parent_device_uuid\" : \"\",\n"
                   "  \"do_first_run\" : \"false\",\n  \"btrfs_mode\" : \"" + (btrfsMode ? "true" : "false") +
                       "\",\n  \"schedule_daily\" : \"true\",\n  \"count_daily\" : \"5\"\n}\n");
    }
    // A copy Timeshift made under a mount point ("2024-03-05_08-00-00").
    void timeshiftCopy(const std::string& mountPoint, const std::string& name) {
        root.mkdir((mountPoint == "/" ? std::string() : mountPoint.substr(1) + "/") + "timeshift/snapshots/" + name +
                   "/localhost");
    }

    // snapper's configuration of the root volume and its numbered snapshots.
    void snapper(const std::vector<int>& numbers) {
        root.write("etc/snapper/configs/root", "SUBVOLUME=\"/\"\nFSTYPE=\"btrfs\"\nTIMELINE_CREATE=\"yes\"\n");
        for (int number : numbers)
            root.write(".snapshots/" + std::to_string(number) + "/info.xml",
                       "<?xml version=\"1.0\"?>\n<snapshot><type>single</type><num>" + std::to_string(number) +
                           "</num></snapshot>\n");
        root.mkdir(".snapshots/99");  // a folder snapper did not finish: no info.xml
    }

    TempFolder root;

private:
    void device(const std::string& name, const std::string& number) {
        root.write("sys/class/block/" + name + "/dev", number + "\n");
    }
    void partition(const std::string& disk, const std::string& name, const std::string& number, const std::string& uuid) {
        device(name, number);
        root.write("sys/class/block/" + name + "/partition", "1\n");
        root.mkdir("sys/class/block/" + disk + "/" + name);
        root.mkdir("dev/disk/by-uuid");
        std::filesystem::create_symlink("../../" + name, root / ("dev/disk/by-uuid/" + uuid));
    }
    void writeMounts() {
        std::string text;
        for (const auto& line : mounts_) text += line + "\n";
        root.write("proc/self/mountinfo", text);
    }

    std::vector<std::string> mounts_;
};

}  // namespace vantry::test
