#pragma once
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace engine {

class AudioSystem;

// Where a field value is read: the file and JSON position for messages, and how a reference
// text becomes an object.
struct FieldContext {
    std::string file;
    std::string pointer;
    std::function<GameObject*(const std::string& path, std::string& why)> resolve;
    const AudioSystem* audio = nullptr;
};

// Sets a component's declared fields from a JSON object; a key no field declares is a fault.
class FieldReader final : public Fields {
public:
    // Reads an object of named fields.
    FieldReader(const nlohmann::json& fields, const FieldContext& ctx);
    // Reads one unnamed value (an element of a list).
    FieldReader(const nlohmann::json& value, const FieldContext& ctx, std::string elementPointer);

    void visit(const char* name, bool& v) override;
    void visit(const char* name, int& v) override;
    void visit(const char* name, float& v) override;
    void visit(const char* name, std::string& v) override;
    void visit(const char* name, glm::vec2& v) override;
    void visit(const char* name, glm::vec3& v) override;
    void visit(const char* name, glm::vec4& v) override;
    void visit(const char* name, ClipRef& v) override;
    void visit(const char* name, RefBase& v, const RefType& type) override;
    void visitList(const char* name, ListAccess& list) override;

    // Throws for every key of the object that no field declared.
    void checkAllUsed(const char* componentType) const;

private:
    const nlohmann::json* find(const char* name);
    [[noreturn]] void fail(const char* name, const std::string& why) const;
    template <int N>
    void readFloats(const char* name, const nlohmann::json& j, float* out);

    const nlohmann::json& json_;
    const FieldContext& ctx_;
    bool single_ = false;
    std::string elementPointer_;
    std::set<std::string> used_;
};

}  // namespace engine
