#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// Texts of what a removal took and why, which the record of removals shares
// with the disk pages, each made once on first use.
struct RemovalWording {
    static const std::string& quietCacheReason();
    static const std::string& copyElsewhereTitle();
    static const std::string& copyElsewhereExplanation();

    // What a delete's entries are, as its plan counts them: "1 file", "3
    // files", "2 folders", "1 file and 2 folders" ("0 files" for none). A
    // chosen folder is one folder, never the files inside it. Counts carry
    // the locale's grouping.
    static std::string entries(std::int64_t files, std::int64_t folders, const std::string& locale = {});
};

}  // namespace vantry
