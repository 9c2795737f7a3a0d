#include "files/FileKindLookup.h"

#include "base/PathText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace vantry {

namespace {

FileKind genericKind() { return FileKind{"public.item", "Other"}; }

// "heic" -> "Heic": each word's first letter upper-cased, the rest lower-cased.
std::string capitalised(const std::string& text) {
    auto unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toTitle(nullptr, icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace

std::optional<FileKind> FileKindCache::find(const std::string& extension) const {
    std::lock_guard lock(mutex_);
    auto found = kinds_.find(extension);
    if (found == kinds_.end()) return std::nullopt;
    return found->second;
}

void FileKindCache::store(const std::string& extension, const FileKind& kind) {
    std::lock_guard lock(mutex_);
    kinds_.insert_or_assign(extension, kind);
}

std::size_t FileKindCache::count() const {
    std::lock_guard lock(mutex_);
    return kinds_.size();
}

FileKind describeFileKind(std::string_view extension, const FileTypes& types) {
    if (extension.empty()) return genericKind();
    auto type = types.typeForExtension(extension);
    if (!type) return genericKind();
    std::string title = type->description;
    if (title.empty()) title = capitalised(lowercased(extension)) + " file";
    return FileKind{type->identifier, std::move(title)};
}

std::unordered_map<std::string, FileKind> fileKindsByPath(const std::vector<FileCandidate>& candidates,
                                                          const FileTypes& types, FileKindCache* cache) {
    std::unordered_map<std::string, FileKind> kinds;
    kinds.reserve(candidates.size());
    std::unordered_map<std::string, FileKind> memo;
    for (const auto& candidate : candidates) {
        std::string extension = lowercased(pathExtension(candidate.name));
        auto known = memo.find(extension);
        if (known == memo.end()) {
            auto cached = cache ? cache->find(extension) : std::nullopt;
            if (!cached) {
                cached = describeFileKind(extension, types);  // worked out with the lock released
                if (cache) cache->store(extension, *cached);
            }
            known = memo.emplace(extension, *cached).first;
        }
        kinds.insert_or_assign(candidate.path, known->second);
    }
    return kinds;
}

}  // namespace vantry
