#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Values the game reads but content never sets, such as the studio's web addresses.
// Loaded from a flat JSON object of texts; an absent key reads as empty.
class Settings {
public:
    // Returns an error text (file and field at fault) when the file is unreadable or malformed.
    std::optional<std::string> load(const std::filesystem::path& file);
    std::string get(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
