/*
 * Totals a list of files, picks its biggest and hashes the outcome.
 */
#include "disk/ScanResult.h"

#include "base/HashCombine.h"

namespace vantry {

ScanResult::ScanResult(std::vector<CategoryFile> list) : files(std::move(list)) {
    // Loops over the member because `list` has already been moved from.
    for (const auto& file : files) {
        bytes += file.candidate.bytes;
        if (outgrows(file, biggest)) biggest = file;
    }
}

// Sizes -1, 4, 4 pick the first 4: a negative size never starts as biggest, and an equal one does
// not replace it.
bool ScanResult::outgrows(const CategoryFile& file, const std::optional<CategoryFile>& biggest) {
    return biggest ? file.candidate.bytes > biggest->candidate.bytes : file.candidate.bytes >= 0;
}

}  // namespace vantry

std::size_t std::hash<vantry::ScanResult>::operator()(const vantry::ScanResult& result) const {
    std::size_t seed = 0;
    vantry::hashInto(seed, result.files.size());
    for (const auto& file : result.files) vantry::hashInto(seed, file);
    vantry::hashInto(seed, result.bytes);
    vantry::hashInto(seed, result.biggest.has_value());
    if (result.biggest) vantry::hashInto(seed, *result.biggest);
    return seed;
}
