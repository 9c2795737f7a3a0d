#include "model/DiskVolume.h"

namespace vantry {

std::vector<DiskCategoryID> DiskVolume::categories() const {
    std::vector<DiskCategoryID> result;
    for (auto category : allCases<DiskCategoryID>()) {
        if (category == DiskCategoryID::other) continue;
        if (role != VolumeRole::startup) {
            bool elsewhere = category == DiskCategoryID::documents || category == DiskCategoryID::downloads ||
                             category == DiskCategoryID::archives || category == DiskCategoryID::trash;
            if (!elsewhere) continue;
        }
        result.push_back(category);
    }
    return result;
}

}  // namespace vantry
