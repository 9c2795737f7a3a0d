#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// Texts several disk pages share, each made once on first use.
struct DiskWording {
    static const std::string& quietCacheReason();
    static const std::string& rebuiltFoldersReason();
    static const std::string& rebuiltFoldersExplanation();
    static const std::string& systemCachesTitle();
    static const std::string& quietCachesTitle();
    static const std::string& liveCachesTitle();
    static const std::string& cacheQuietDaysLabel();
    static const std::string& copyElsewhereTitle();
    static const std::string& copyElsewhereExplanation();
    static const std::string& neverOpenedReason();
    static const std::string& neverOpenedExplanation();
    static const std::string& noOpeningRecorded();

    // What a delete's entries are, as its plan counts them: "1 file", "3
    // files", "2 folders", "1 file and 2 folders" ("0 files" for none). A
    // chosen folder is one folder, never the files inside it. Counts carry
    // the locale's grouping.
    static std::string entries(std::int64_t files, std::int64_t folders, const std::string& locale = {});
};

}  // namespace vantry
