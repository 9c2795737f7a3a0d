#include "disk/DiskRoute.h"

#include <functional>

namespace vantry {

namespace {

void combine(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

void combine(std::size_t& seed, const std::string& text) { combine(seed, std::hash<std::string>{}(text)); }

}  // namespace

std::size_t DiskRoute::hash() const {
    std::size_t seed = 0;
    combine(seed, caseNumber());
    if (const auto* c = as<Category>()) combine(seed, std::string(rawValue(c->id)));
    if (const auto* f = as<Folder>()) {
        combine(seed, f->path);
        combine(seed, std::string(rawValue(f->category)));
    }
    if (const auto* a = as<AllFiles>()) combine(seed, std::string(rawValue(a->lens)));
    if (const auto* v = as<Versions>()) {
        combine(seed, v->family.title);
        combine(seed, std::string(rawValue(v->family.kind)));
        for (const FileCandidate& file : v->family.files) combine(seed, file.path);
    }
    return seed;
}

}  // namespace vantry
