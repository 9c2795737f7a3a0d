#pragma once

#include <cstdint>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

// The page counts of the PDFs among `paths`, one file after another (a
// file without a count gets no entry). A file larger than `maxBytes` is
// never opened, since the whole document is read to count it; a stop
// requested ends the work before the next file.
std::map<std::string, int> countPdfPages(const std::vector<std::string>& paths, std::stop_token stop,
                                         std::int64_t maxBytes);

// The largest PDF the versions page counts.
inline constexpr std::int64_t kMaxCountedPdfBytes = 200'000'000;

}  // namespace vantry
