#pragma once

#include <string>

namespace vantry {

// Texts several disk pages share, each made once on first use.
struct DiskWording {
    static const std::string& rebuiltFoldersReason();
    static const std::string& rebuiltFoldersExplanation();
    static const std::string& systemCachesTitle();
    static const std::string& quietCachesTitle();
    static const std::string& liveCachesTitle();
    static const std::string& cacheQuietDaysLabel();
    static const std::string& neverOpenedReason();
    static const std::string& neverOpenedExplanation();
    static const std::string& noOpeningRecorded();
};

}  // namespace vantry
