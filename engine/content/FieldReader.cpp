/*
 * Fills a component's declared fields from JSON. Each visit looks up its key through find, checks
 * type and range, then writes the variable; an absent key returns early and leaves the value
 * already there. A bad value leaves through fail, which throws with the file and JSON pointer.
 * visitList hands each element to a second reader that holds one bare value instead of an object.
 * Since find records the keys it meets, checkAllUsed has to run after the visits, or it would
 * reject valid keys.
 */
#include "engine/content/FieldReader.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Checked before a list is resized, so an oversized array is refused before storage is made for
// it.
constexpr std::size_t kMaxListLength = 10000;
constexpr double kMaxMagnitude = 1e9;  // beyond this a value is a typo, not a tuning

std::string pointerFor(const std::string& base, const char* name) {
    std::string key = name;
    // JSON pointer escaping of '~' and '/'.
    std::string escaped;
    // One pass over the source characters keeps the '~' written for a '/' from being escaped
    // again: "a/b~c" under "/x" gives "/x/a~1b~0c".
    for (char c : key) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    return base + "/" + escaped;
}
}  // namespace

// The JSON and the context are kept by reference, so both must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& fields, const FieldContext& ctx) : json_(fields), ctx_(ctx) {}

FieldReader::FieldReader(const nlohmann::json& value, const FieldContext& ctx, std::string elementPointer)
    : json_(value), ctx_(ctx), single_(true), elementPointer_(std::move(elementPointer)) {}

const nlohmann::json* FieldReader::find(const char* name) {
    // A single-value reader ignores the name, so its value is never reported as absent.
    if (single_) return &json_;
    auto it = json_.find(name);
    if (it == json_.end()) return nullptr;
    // Recorded before the value is checked; only keys present in the JSON get here.
    used_.insert(name);
    return &*it;
}

// Never returns, which is why the visits carry on after a failed check without an else.
void FieldReader::fail(const char* name, const std::string& why) const {
    if (single_) throw ContentError::at(ctx_.file, elementPointer_, "", why);
    throw ContentError::at(ctx_.file, pointerFor(ctx_.pointer, name), name, why);
}

void FieldReader::visit(const char* name, bool& v) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (!j->is_boolean()) fail(name, "expected true or false");
    v = j->get<bool>();
}

void FieldReader::visit(const char* name, int& v) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (j->is_number_integer() || j->is_number_unsigned()) {
        // The library's is_number_integer is also true for unsigned values, so these are split off
        // first. Read as int64, 18446744073709551615 would turn into -1 and pass the range check
        // below.
        if (j->is_number_unsigned()) {
            const auto u = j->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) fail(name, "integer out of range");
            v = static_cast<int>(u);
            return;
        }
        const auto i = j->get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) fail(name, "integer out of range");
        v = static_cast<int>(i);
        return;
    }
    // A number written with a fraction or exponent, such as 3.0, is stored as floating point and
    // ends here.
    fail(name, "expected an integer");
}

void FieldReader::visit(const char* name, float& v) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (!j->is_number()) fail(name, "expected a number");
    const double d = j->get<double>();
    // The limit itself is accepted. Checking the double before the cast keeps the result finite as
    // a float.
    if (!std::isfinite(d) || std::abs(d) > kMaxMagnitude) fail(name, "number out of range");
    v = static_cast<float>(d);
}

void FieldReader::visit(const char* name, std::string& v) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (!j->is_string()) fail(name, "expected a text");
    v = j->get<std::string>();
}

// Writes through out as it goes, so when a later element fails, the earlier ones are already
// changed. Callers pass &v.x and rely on the vector's components lying next to each other.
template <int N>
void FieldReader::readFloats(const char* name, const nlohmann::json& j, float* out) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) fail(name, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        const auto& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number()) fail(name, "expected an array of " + std::to_string(N) + " numbers");
        const double d = e.get<double>();
        if (!std::isfinite(d) || std::abs(d) > kMaxMagnitude) fail(name, "number out of range");
        out[i] = static_cast<float>(d);
    }
}

void FieldReader::visit(const char* name, glm::vec2& v) {
    if (const nlohmann::json* j = find(name)) readFloats<2>(name, *j, &v.x);
}

void FieldReader::visit(const char* name, glm::vec3& v) {
    if (const nlohmann::json* j = find(name)) readFloats<3>(name, *j, &v.x);
}

void FieldReader::visit(const char* name, glm::vec4& v) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (j->is_string()) {
        // Colours may be written "#rrggbb" or "#rrggbbaa".
        const std::string s = j->get<std::string>();
        // The lengths include the '#'. Checking every digit here means stoi below cannot throw or
        // accept a sign or space.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        // "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 because no fourth pair is
        // present.
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    readFloats<4>(name, *j, &v.x);
}

void FieldReader::visit(const char* name, ClipRef& v) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    // An explicit null clears the clip, unlike a missing key, which keeps the current one.
    if (j->is_null()) {
        v.name.clear();
        return;
    }
    if (!j->is_string()) fail(name, "expected the name of a sound clip");
    const std::string clip = j->get<std::string>();
    // The name is checked only when an audio system with at least one clip is there; otherwise any
    // name is stored.
    if (!clip.empty() && ctx_.audio && !ctx_.audio->clipNames().empty() && !ctx_.audio->hasClip(clip))
        fail(name, "no sound clip named \"" + clip + "\"");
    v.name = clip;
}

void FieldReader::visit(const char* name, RefBase& v, const RefType& type) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) {
        v.reset();
        return;
    }
    if (!j->is_string()) fail(name, "expected a path to an object (\"/a/b\", \"child\" or \"@Template\")");
    std::string why;
    const std::string path = j->get<std::string>();
    GameObject* target = ctx_.resolve(path, why);
    if (!target) fail(name, why.empty() ? "no object at \"" + path + "\"" : why);
    // A type without an accepts test refers to the object itself, marked by kObject in place of a
    // component index.
    if (!type.accepts) {
        v.assign(target->handle(), RefBase::kObject);
        return;
    }
    // The first component accepted wins, so component order decides between several matches.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        if (type.accepts(target->componentAt(i))) {
            v.assign(target->handle(), static_cast<std::uint16_t>(i));
            return;
        }
    }
    fail(name, "the object at \"" + path + "\" has no " + type.name);
}

void FieldReader::visitList(const char* name, ListAccess& list) {
    const nlohmann::json* j = find(name);
    if (!j) return;
    if (!j->is_array()) fail(name, "expected a list");
    if (j->size() > kMaxListLength) fail(name, "list longer than " + std::to_string(kMaxListLength));
    list.resize(j->size());
    // A list inside a list extends its element's pointer: element 0 of "/c/points/2" is reported
    // as "/c/points/2/0".
    const std::string base = single_ ? elementPointer_ : pointerFor(ctx_.pointer, name);
    for (std::size_t i = 0; i < j->size(); ++i) {
        FieldReader element((*j)[i], ctx_, base + "/" + std::to_string(i));
        list.element(i, element);
    }
}

// Stops at the first unknown key. A single value has no keys of its own to check.
void FieldReader::checkAllUsed(const char* componentType) const {
    if (single_ || !json_.is_object()) return;
    for (auto& [key, value] : json_.items()) {
        if (!used_.count(key))
            throw ContentError::at(ctx_.file, pointerFor(ctx_.pointer, key.c_str()), key, std::string(componentType) + " has no such field");
    }
}

}  // namespace engine
