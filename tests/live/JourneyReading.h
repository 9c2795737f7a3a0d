#pragma once

// What the journeys lane's visits share: a figure read off the screen back
// into bytes, the Linux tools' own answers (statvfs as df reads it, du), and
// the planting of facts into the fixture home as the app's user owns them.
// Every expected answer comes from the system, never from the app's code.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/VisitReading.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantry::live::journey {

namespace fs = std::filesystem;

// A size as a page writes it ("77.61 GB", "523.1 MB", "12 kB", "532 bytes"),
// read back: the bytes it stands for and half of its last digit's worth,
// the most the rounding can have moved it.
struct ShownSize {
    double bytes = 0;
    double halfStep = 0;
};

inline std::optional<ShownSize> readSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("([0-9][0-9,]*(?:\\.([0-9]+))?) (bytes?|kB|MB|GB|TB)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString number = match.captured(1);
    number.remove(QLatin1Char(','));
    const QString unit = match.captured(3);
    const double scale = unit == QStringLiteral("kB")   ? 1e3
                         : unit == QStringLiteral("MB") ? 1e6
                         : unit == QStringLiteral("GB") ? 1e9
                         : unit == QStringLiteral("TB") ? 1e12
                                                        : 1.0;
    const int digits = static_cast<int>(match.captured(2).size());
    return ShownSize{number.toDouble() * scale, 0.5 * scale * std::pow(10.0, -digits)};
}

// Whether a size on screen can be the bytes the system gives, allowing its
// rounding and `slack` bytes of what else changed on the disk meanwhile.
inline bool agrees(const ShownSize& shown, double expected, double slack = 0) {
    return std::fabs(shown.bytes - expected) <= shown.halfStep + slack + 0.5;
}

inline std::string sizeWords(double bytes) { return std::to_string(static_cast<long long>(std::llround(bytes))) + " bytes"; }

// A volume as df counts it: used = (f_blocks − f_bfree) × f_frsize,
// available = f_bavail × f_frsize.
struct DfNow {
    std::int64_t size = 0, used = 0, available = 0;
};

inline std::optional<DfNow> dfNow(const fs::path& path) {
    struct statvfs facts {};
    if (::statvfs(path.c_str(), &facts) != 0) return std::nullopt;
    const auto unit = static_cast<std::int64_t>(facts.f_frsize ? facts.f_frsize : facts.f_bsize);
    return DfNow{static_cast<std::int64_t>(facts.f_blocks) * unit,
                 static_cast<std::int64_t>(facts.f_blocks - facts.f_bfree) * unit,
                 static_cast<std::int64_t>(facts.f_bavail) * unit};
}

// du's allocation of the files named together ("du -c -B1", each inode
// once), or of a tree ("du -s -B1", -x to stay on its file system).
inline std::optional<std::int64_t> du(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("du"), QStringList{QStringLiteral("-B1")} + arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return std::nullopt;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return std::nullopt;
    bool read = false;
    const std::int64_t bytes = lines.last().section(QLatin1Char('\t'), 0, 0).toLongLong(&read);
    return read ? std::optional(bytes) : std::nullopt;
}
inline std::optional<std::int64_t> duOfFiles(const std::vector<fs::path>& files) {
    QStringList arguments{QStringLiteral("-c"), QStringLiteral("--")};
    for (const auto& file : files) arguments << QString::fromStdString(file.string());
    return du(arguments);
}
inline std::optional<std::int64_t> duOfTree(const fs::path& tree, bool oneFileSystem) {
    QStringList arguments{QStringLiteral("-s")};
    if (oneFileSystem) arguments << QStringLiteral("-x");
    return du(arguments << QStringLiteral("--") << QString::fromStdString(tree.string()));
}

// The regular files below a folder, not past a file system mounted inside it.
inline std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    struct stat top {};
    if (::lstat(folder.c_str(), &top) != 0) return files;
    for (auto walk = fs::recursive_directory_iterator(folder, error); walk != fs::recursive_directory_iterator();
         walk.increment(error)) {
        if (error) break;
        struct stat facts {};
        if (::lstat(walk->path().c_str(), &facts) != 0) continue;
        if (facts.st_dev != top.st_dev) {
            if (S_ISDIR(facts.st_mode)) walk.disable_recursion_pending();
            continue;
        }
        if (S_ISREG(facts.st_mode)) files.push_back(walk->path());
    }
    return files;
}

// A file of real data (allocated, as a film or an image is) at `relative`
// in the home, it and the folders made for it owned by the app's user, as
// every file of its home is.
inline fs::path plantFile(const fs::path& home, const fs::path& relative, std::size_t bytes, const LiveUser& owner) {
    const fs::path path = home / relative;
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary);
        std::string block(1 << 20, '\0');
        for (std::size_t index = 0; index < block.size(); ++index) block[index] = static_cast<char>(index * 131 + 7);
        for (std::size_t written = 0; written < bytes; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - written)));
    }
    fs::path at = home;
    for (const auto& part : relative) {
        at /= part;
        [[maybe_unused]] const int owned = ::lchown(at.c_str(), owner.uid, owner.gid);
    }
    return path;
}

// The first size a text or spoken name on the main window gives after
// `pattern`'s first group, waited for.
inline std::optional<ShownSize> sizeAfter(LiveRun& run, const QRegularExpression& pattern, int milliseconds) {
    const auto match = visitReading::waitForText(run, pattern, milliseconds);
    if (!match) return std::nullopt;
    return readSize(match->captured(1));
}

}  // namespace vantry::live::journey
