#include "processes/Spawner.h"

#include "model/Hashing.h"

namespace vantry {

void to_json(nlohmann::json& json, const Spawner& spawner) {
    json = nlohmann::json::object();
    json["kind"] = spawner.kind;
    json["name"] = spawner.name;
    if (spawner.role) json["role"] = *spawner.role;
}

void from_json(const nlohmann::json& json, Spawner& spawner) {
    Spawner decoded;
    decoded.kind = json.at("kind").get<SpawnerKind>();
    decoded.name = json.at("name").get<std::string>();
    if (auto role = json.find("role"); role != json.end()) decoded.role = role->get<AgentRole>();
    spawner = std::move(decoded);
}

}  // namespace vantry

std::size_t std::hash<vantry::Spawner>::operator()(const vantry::Spawner& spawner) const noexcept {
    std::size_t seed = 0;
    vantry::hashCombine(seed, spawner.kind);
    vantry::hashCombine(seed, spawner.name);
    vantry::hashCombine(seed, spawner.role);
    return seed;
}
