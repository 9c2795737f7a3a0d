/*
 * Gives each domain its wording for sentences and reads a domain back from its raw name; the
 * prompt wording falls back to the retrieval wording.
 */
#include "ask/AskDomain.h"

namespace vantry {

std::optional<AskDomain> askDomainFromRaw(std::string_view text) { return enumFromRaw<AskDomain>(text); }

std::string retrievalPhrase(AskDomain domain) {
    switch (domain) {
        case AskDomain::memory: return "memory pressure";
        case AskDomain::processor: return "running processes";
        case AskDomain::storage: return "disk headroom";
        case AskDomain::startup: return "what opens at login";
        case AskDomain::network: return "network connections";
        case AskDomain::power: return "battery";
        case AskDomain::cooling: return "fans and temperature";
        case AskDomain::hardware: return "this computer's hardware";
    }
    // Reached only by a value outside the enumerators; without a default, compilers can warn about
    // an unhandled domain.
    return {};
}

std::string promptPhrase(AskDomain domain) {
    switch (domain) {
        case AskDomain::processor: return "what is running";
        case AskDomain::storage: return "disk space";
        case AskDomain::hardware: return "the chip, the memory size and the system version";
        // Memory, startup, network, power and cooling share one wording, so editing it above also
        // changes the model's instructions.
        default: return retrievalPhrase(domain);
    }
}

}  // namespace vantry
