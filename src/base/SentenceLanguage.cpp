#include "base/SentenceLanguage.h"

#include <mutex>

namespace vantry {

namespace {

struct Held {
    std::mutex mutex;
    std::string code = kSourceLanguage;
};

Held& held() {
    static Held instance;
    return instance;
}

}  // namespace

std::string sentenceLanguage() {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    return h.code;
}

void setSentenceLanguage(std::string code) {
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.code = code.empty() ? std::string(kSourceLanguage) : std::move(code);
}

}  // namespace vantry
