#pragma once

#include <string>
#include <vector>

namespace vantry::words {

// The sentences of cleaning and of the Disk section: the clean review, the
// disk home and its categories, documents and all files with the scan rail,
// the new-scan names, the disk picker and the removal reports.
std::vector<std::string> cleanWords();
std::vector<std::string> cleanFailures();
std::vector<std::string> diskWords();
std::vector<std::string> diskDocumentWords();
std::vector<std::string> scanNamingWords();
std::vector<std::string> diskPickerWords();
std::vector<std::string> removalWords();

}  // namespace vantry::words
