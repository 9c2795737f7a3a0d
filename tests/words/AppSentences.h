#pragma once

#include <string>
#include <vector>

namespace vantry::words {

// The sentences about apps and processes: footprints and removals, the
// uninstall review, leftovers, process names and the running board.
std::vector<std::string> appsWords();
std::vector<std::string> uninstallReviewWords();
std::vector<std::string> leftoversWords();
std::vector<std::string> processWords();
std::vector<std::string> readBackWords();
std::vector<std::string> runningWords();

}  // namespace vantry::words
