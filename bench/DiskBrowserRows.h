#pragma once

// The rows the file browser benches hand in: 100,000 files of one kind in
// sections, each with a title.

#include "disk/DiskFileSection.h"

#include <string>
#include <vector>

namespace vantry::bench {

inline std::vector<DiskFileSection> browserSections(int rows, int sections) {
    std::vector<DiskFileSection> made(static_cast<std::size_t>(sections));
    for (int index = 0; index < sections; ++index) {
        made[index].id = "s" + std::to_string(index);
        made[index].title = "Section " + std::to_string(index);
    }
    for (int index = 0; index < rows; ++index) {
        DiskFileRow::Fields fields;
        fields.path = "/home/user/Downloads/d" + std::to_string(index % 97) + "/file " + std::to_string(index) + ".pdf";
        fields.name = "file " + std::to_string(index) + ".pdf";
        fields.bytes = 1000 + (index * 7919) % 9'000'000;
        fields.artwork = DiskFileRow::Artwork::fileNamed(fields.name);
        made[index % sections].rows.emplace_back(std::move(fields));
    }
    return made;
}

}  // namespace vantry::bench
