#include "engine/core/Settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {

std::optional<std::string> Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return file.string() + ": cannot be read";
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return file.string() + ": " + e.what();
    }
    if (!j.is_object()) return file.string() + ": expected an object of texts";
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) return file.string() + ": field \"" + k + "\": expected a text";
        values_[k] = v.get<std::string>();
    }
    return std::nullopt;
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace engine
