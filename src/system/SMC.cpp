/*
 * Reads sensor and fan values by four-character key over a connection to the controller. A key's
 * size and type are asked for once and cached, then its bytes are read and decoded according to
 * the type. classify() settles which processor and graphics keys give a plausible temperature, and
 * readGroup averages such a list. A missing connection or a refused key gives nothing, or 0 for
 * the counts, rather than an error.
 */
#include "system/SMC.h"

#include <bit>
#include <cstring>

namespace vantry {

namespace {

// The array of five holds four characters and the closing zero, so short type names need their
// trailing space, as in "ui8 ".
constexpr std::uint32_t type(const char (&name)[5]) { return smcKeyCode(std::string_view(name, 4)); }

const char* const kFallbackProcessorKeys[] = {"TC0P", "TC0D", "TC0E", "TC0F"};
const char* const kFallbackGraphicsKeys[] = {"TG0P", "TG0D"};

}  // namespace

SMC::SMC() : SMC(openSMC()) {}

// opened_ must look at conn_, since the parameter is empty after the move. This relies on conn_
// being declared before opened_ in the class.
SMC::SMC(std::unique_ptr<SMCConnection> connection) : conn_(std::move(connection)), opened_(conn_ != nullptr) {}

bool SMC::call(SMCParamBlock& block) {
    SMCParamBlock output;
    // The block is overwritten only on success. True means the exchange took place; callers must
    // still check result() for the controller's own answer.
    if (!conn_ || !conn_->call(block, output)) return false;
    block = output;
    return true;
}

std::optional<SMCValue> SMC::readKey(std::string_view name) { return readKey(smcKeyCode(name)); }

std::optional<SMCValue> SMC::readKey(std::uint32_t code) {
    if (!opened_) return std::nullopt;
    SMCKeyInfoData info;
    if (auto cached = keyInfoCache_.find(code); cached != keyInfoCache_.end()) {
        info = cached->second;
    } else {
        SMCParamBlock describe;
        describe.setKey(code);
        describe.setCommand(smcDescribeKey);
        if (!call(describe) || describe.result() != smcSuccess) return std::nullopt;
        info = {describe.dataSize(), describe.dataType(), describe.dataAttributes()};
        // Stored before the size check, so a key with an unusable size is turned down later
        // without asking again.
        keyInfoCache_[code] = info;
    }
    // The size comes from the controller; the limit keeps the copy below within the value buffer.
    if (info.dataSize == 0 || info.dataSize > SMCParamBlock::kValueSize) return std::nullopt;
    SMCParamBlock read;
    read.setKey(code);
    read.setDataSize(info.dataSize);
    read.setDataType(info.dataType);
    read.setDataAttributes(info.dataAttributes);
    read.setCommand(smcReadKey);
    if (!call(read) || read.result() != smcSuccess) return std::nullopt;
    return SMCValue{std::vector<std::uint8_t>(read.value(), read.value() + info.dataSize), info.dataType};
}

std::optional<double> SMC::decode(const std::vector<std::uint8_t>& bytes, std::uint32_t code) {
    if (code == type("flt ")) {
        if (bytes.size() < 4) return std::nullopt;
        float value = 0;
        // Copied in the machine's own byte order; memcpy needs no alignment of the bytes.
        std::memcpy(&value, bytes.data(), 4);
        return static_cast<double>(value);
    }
    if (code == type("sp78")) {
        if (bytes.size() < 2) return std::nullopt;
        // The first byte is the signed whole part, the second adds 256ths: 0x2D 0x80 is 45.5, and
        // 0xFF 0x80 is -1 + 0.5 = -0.5.
        return static_cast<double>(static_cast<std::int8_t>(bytes[0])) + bytes[1] / 256.0;
    }
    if (code == type("fpe2")) {
        if (bytes.size() < 2) return std::nullopt;
        // High byte first, in quarters: 0x1F 0x40 is 8000, which gives 2000.
        return static_cast<double>(bytes[0] << 8 | bytes[1]) * 0.25;
    }
    if (code == type("ui8 ")) {
        if (bytes.empty()) return std::nullopt;
        return static_cast<double>(bytes[0]);
    }
    if (code == type("ui16")) {
        if (bytes.size() < 2) return std::nullopt;
        return static_cast<double>(bytes[0] << 8 | bytes[1]);
    }
    return std::nullopt;
}

int SMC::keyCount() {
    auto value = readKey("#KEY");
    if (!value || value->bytes.size() < 4) return 0;
    const auto& b = value->bytes;
    // High byte first: 0, 0, 2, 88 is 600. A count outside 1 to 4999 is returned as 0, which makes
    // classify() skip the walks by index.
    std::uint32_t count = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    return count >= 1 && count <= 4999 ? static_cast<int>(count) : 0;
}

std::optional<std::string> SMC::keyAtIndex(std::uint32_t index) {
    SMCParamBlock block;
    block.setCommand(smcKeyAtIndex);
    block.setArgument(index);
    if (!call(block) || block.result() != smcSuccess || block.key() == 0) return std::nullopt;
    return smcKeyName(block.key());
}

int SMC::fanCount() {
    if (fanCountCache_) return *fanCountCache_;
    // Returned without caching, whereas a failed read of the key below is cached as 0 and not
    // tried again.
    if (!opened_) return 0;
    int count = 0;
    if (auto value = readKey("FNum")) {
        if (auto decoded = decode(value->bytes, value->type); decoded && *decoded >= 1 && *decoded <= kMaxFans)
            count = static_cast<int>(*decoded);
    }
    fanCountCache_ = count;
    return count;
}

std::vector<std::string> SMC::fanKeys(int count) {
    std::vector<std::string> keys;
    // A count of 2 gives "F0Ac" and "F1Ac"; a count of zero or less gives no keys.
    for (int fan = 0; fan < std::min(count, kMaxFans); ++fan) keys.push_back("F" + std::to_string(fan) + "Ac");
    return keys;
}

std::vector<std::string> SMC::prefixKeys(int count, std::string_view prefix) {
    std::vector<std::string> found;
    // The controller lists its keys sorted: find the first not below the prefix.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        auto name = keyAtIndex(static_cast<std::uint32_t>(mid));
        // An index that does not answer is treated as not below the prefix, so the search goes on
        // to its left.
        if (!name) hi = mid;
        else if (*name < prefix) lo = mid + 1;
        else hi = mid;
    }
    for (int index = lo; index < count && static_cast<int>(found.size()) < kMaxGroup; ++index) {
        auto name = keyAtIndex(static_cast<std::uint32_t>(index));
        // In a sorted list the first other name ends the group. A key that fails to read or is out
        // of range is only skipped and does not count towards kMaxGroup.
        if (!name || !name->starts_with(prefix)) break;
        if (!opened_) continue;
        auto value = readKey(*name);
        if (!value) continue;
        if (auto decoded = decode(value->bytes, value->type); decoded && inTemperatureRange(*decoded))
            found.push_back(*name);
    }
    return found;
}

void SMC::classify() {
    if (classified_ || !opened_) return;
    // Set before the work, so a search that finds nothing is not repeated on each call.
    classified_ = true;
    int count = keyCount();
    std::vector<std::string> processor;
    std::vector<std::string> graphics;
    if (count >= 1) {
        processor = prefixKeys(count, "Tp");
        graphics = prefixKeys(count, "Tg");
    }
    auto tryFallbacks = [this](std::vector<std::string>& list, auto& keys) {
        for (const char* key : keys) {
            if (!opened_) break;
            auto value = readKey(key);
            if (!value) continue;
            if (auto decoded = decode(value->bytes, value->type); decoded && inTemperatureRange(*decoded))
                list.emplace_back(key);
        }
    };
    // Each group falls back on its own, so found processor keys do not stop the graphics
    // fallbacks.
    if (processor.empty()) tryFallbacks(processor, kFallbackProcessorKeys);
    if (graphics.empty()) tryFallbacks(graphics, kFallbackGraphicsKeys);
    // The last resort asks for every index in turn and so does not depend on the keys being
    // sorted. It ends early only when both groups are full.
    if (processor.empty() && graphics.empty() && count >= 1) {
        for (int index = 0; index < count; ++index) {
            if (static_cast<int>(processor.size()) >= kMaxGroup && static_cast<int>(graphics.size()) >= kMaxGroup)
                break;
            auto name = keyAtIndex(static_cast<std::uint32_t>(index));
            if (!name) continue;
            std::vector<std::string>* list = name->starts_with("Tp")   ? &processor
                                             : name->starts_with("Tg") ? &graphics
                                                                       : nullptr;
            if (!list || static_cast<int>(list->size()) >= kMaxGroup) continue;
            auto value = readKey(*name);
            if (!value) continue;
            if (auto decoded = decode(value->bytes, value->type); decoded && inTemperatureRange(*decoded))
                list->push_back(*name);
        }
    }
    cpuTemps.all = std::move(processor);
    gpuTemps.all = std::move(graphics);
}

std::optional<std::pair<double, std::vector<std::string>>> SMC::readGroup(const std::vector<std::string>& keys) {
    double sum = 0;
    std::vector<std::string> answered;
    for (const auto& key : keys) {
        if (static_cast<int>(answered.size()) >= kMaxGroup || !opened_) break;
        auto value = readKey(key);
        if (!value) continue;
        // Only plausible answers enter the average: 40, 50 and one failed key give 45 and a list
        // of two keys.
        if (auto decoded = decode(value->bytes, value->type); decoded && inTemperatureRange(*decoded)) {
            sum += *decoded;
            answered.push_back(key);
        }
    }
    // Also keeps the division below from dividing by zero.
    if (answered.empty()) return std::nullopt;
    // make_pair takes references, so size() is read before the list is moved out.
    return std::make_pair(sum / static_cast<double>(answered.size()), std::move(answered));
}

}  // namespace vantry
