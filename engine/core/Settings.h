#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// Values the game reads but content never sets, such as the studio's web addresses.
// Loaded from a flat JSON object of texts; an absent key reads as empty.
class Settings {
public:
    // Takes the values of TEXT, the file FILENAME's contents (read by content, which bounds its
    // size); returns an error text naming the file and the field at fault when it is malformed.
    std::optional<std::string> parse(const std::string& text, const std::string& fileName);
    std::string get(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
