#pragma once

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

// One reading buffer of `Size` bytes per worker thread, so hashing never
// allocates per file. Mapped on its own: only the pages a read fills become
// resident, and all of them go back to the system when the worker ends, not
// to an idle arena.
template <std::size_t Size>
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
    static constexpr std::size_t kSize = Size;
    unsigned char* data_ = nullptr;
};

template <std::size_t Size>
unsigned char* chunkBuffer() {
    thread_local ChunkBuffer<Size> buffer;
    return buffer.data();
}

// One hashing context per worker thread, reset for every file.
inline const HashContext& threadContext() {
    thread_local HashContext context(digestModule());
    return context;
}

}  // namespace vantry::digestWorker
