/*
 * Reads a flat JSON object of strings into a key-value map, reporting malformed JSON as text
 * instead of throwing.
 */
#include "engine/core/Settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {

std::optional<std::string> Settings::parse(const std::string& text, const std::string& fileName) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return fileName + ": " + e.what();
    }
    if (!j.is_object()) return fileName + ": expected an object of texts";
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) return fileName + ": field \"" + k + "\": expected a text";
        // Stored one by one, so texts visited before a faulty field stay; a second parse adds to
        // the map and overwrites equal keys.
        values_[k] = v.get<std::string>();
    }
    return std::nullopt;
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace engine
