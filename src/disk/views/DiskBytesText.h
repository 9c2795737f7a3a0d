#pragma once

#include "files/DiskFormat.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace vantry {

// A size as the disk views show it; a negative one as zero.
inline QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(diskByteFormatter().string(std::max<std::int64_t>(bytes, 0)));
}

}  // namespace vantry
