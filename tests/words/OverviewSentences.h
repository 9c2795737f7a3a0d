#pragma once

#include <string>
#include <vector>

namespace vantry::words {

// The sentences of the Overview, its board and metric sheets, the Checkup
// page and the attention digest.
std::vector<std::string> overviewWords();
std::vector<std::string> overviewBoardWords();
std::vector<std::string> metricSheetWords();
std::vector<std::string> checkupPageWords();
std::vector<std::string> docketWords();

}  // namespace vantry::words
