#include "files/BytesOnce.h"

#include <algorithm>

namespace vantry {

std::int64_t BytesOnce::add(std::int64_t bytes, const SharedObjects* shared) {
    std::int64_t held = 0;
    if (shared) {
        for (const SharedObject& object : *shared) {
            held += object.bytes - names_.counted(object.device, object.inode, true, object.bytes);
        }
    }
    const std::int64_t adds = bytes - std::clamp<std::int64_t>(held, 0, std::max<std::int64_t>(bytes, 0));
    total_ += adds;
    return adds;
}

std::int64_t BytesOnce::add(const FileCandidate& file) {
    const auto data = file.sharedData();
    if (!data) return add(file.bytes, nullptr);
    const SharedObjects self{SharedObject{data->first, data->second, file.bytes}};
    return add(file.bytes, &self);
}

}  // namespace vantry
