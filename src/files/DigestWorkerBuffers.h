#pragma once

#include "files/FileDigest.h"
#include "platform/DigestModule.h"

#include <sys/mman.h>

#include <cstddef>

namespace vantry::digestWorker {

// A hashing context of the digest module, freed by it.
class HashContext {
public:
    explicit HashContext(const DigestModule* module) : module_(module), context_(module ? module->sha256Create() : nullptr) {}
    ~HashContext() {
        if (context_) module_->sha256Destroy(context_);
    }
    HashContext(const HashContext&) = delete;
    HashContext& operator=(const HashContext&) = delete;

    const DigestModule* module() const { return context_ ? module_ : nullptr; }
    void* get() const { return context_; }

private:
    const DigestModule* module_;
    void* context_;
};

// One reading buffer per worker thread, so hashing never allocates per file.
// Mapped on its own: only the pages a read fills become resident, and all of
// them go back to the system when the worker ends, not to an idle arena.
class ChunkBuffer {
public:
    ChunkBuffer() {
        void* mapped = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) data_ = static_cast<unsigned char*>(mapped);
    }
    ~ChunkBuffer() {
        if (data_) ::munmap(data_, kSize);
    }
    ChunkBuffer(const ChunkBuffer&) = delete;
    ChunkBuffer& operator=(const ChunkBuffer&) = delete;

    unsigned char* data() const { return data_; }

private:
    static constexpr std::size_t kSize = static_cast<std::size_t>(FileDigest::chunkLength);
    unsigned char* data_ = nullptr;
};

inline unsigned char* chunkBuffer() {
    thread_local ChunkBuffer buffer;
    return buffer.data();
}

// One hashing context per worker thread, reset for every file.
inline const HashContext& threadContext() {
    thread_local HashContext context(digestModule());
    return context;
}

}  // namespace vantry::digestWorker
