/*
 * Builds a scene's objects from JSON nodes in passes: makeObject and applyNode create objects and
 * components and queue the component fields in a PendingList, then applyFields lets the components
 * read them, with resolve turning paths into objects. Templates go through the same passes inside
 * templateRoot, on a list of their own, when a node or a path first names them, and are registered
 * with the scene. The passes share templateState_, the object count and index_, which describe one
 * scene, so each scene gets its own assembler. Faults leave as ContentError.
 */
#include "engine/content/Assembler.h"

#include <cmath>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Templates count as well as their copies: a template of 3 objects placed twice, with nothing
// added, counts 3 + 3 + 3 = 9.
constexpr std::size_t kMaxObjects = 200000;
constexpr int kMaxTemplateDepth = 32;  // templates that place templates, or name them, in turn
constexpr double kMaxCoordinate = 1e6;

// Walks with a stack of its own, so a deep tree put together from nested templates does not deepen
// the call stack. The root counts too, so the result is at least 1.
std::size_t treeSize(const GameObject& root) {
    std::size_t n = 0;
    std::vector<const GameObject*> open{&root};
    while (!open.empty()) {
        const GameObject* o = open.back();
        open.pop_back();
        ++n;
        open.insert(open.end(), o->children().begin(), o->children().end());
    }
    return n;
}

// Splits the "$src" tag written by checkNode at its first '|': "a.json|/objects/2" gives "a.json"
// and "/objects/2". An untagged node gives "?" and an empty pointer, so a message can still be
// made.
std::pair<std::string, std::string> sourceOf(const nlohmann::json& node) {
    const std::string src = node.value("$src", std::string("?|"));
    const auto bar = src.find('|');
    return {src.substr(0, bar), bar == std::string::npos ? std::string() : src.substr(bar + 1)};
}

// A missing key gives FALLBACK. With allowScalar one number fills all three axes: 2 gives (2, 2,
// 2). Values up to and including 1e6 either way pass, and the test is made on the double, before
// it is narrowed to float.
glm::vec3 readVec3(const nlohmann::json& node, const char* key, glm::vec3 fallback, bool allowScalar) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    auto [file, ptr] = sourceOf(node);
    // Lambdas cannot capture structured bindings before C++20, hence the copies under new names.
    auto bad = [&, f = file, p = ptr](const std::string& why) { return ContentError::at(f, p + "/" + key, key, why); };
    if (allowScalar && it->is_number()) {
        const double d = it->get<double>();
        if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) throw bad("number out of range");
        return glm::vec3(static_cast<float>(d));
    }
    if (!it->is_array() || it->size() != 3) throw bad(allowScalar ? "expected [x, y, z] or one number" : "expected [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        const auto& e = (*it)[static_cast<std::size_t>(i)];
        if (!e.is_number()) throw bad("expected [x, y, z]");
        const double d = e.get<double>();
        if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) throw bad("number out of range");
        v[i] = static_cast<float>(d);
    }
    return v;
}
}  // namespace

Assembler::Assembler(const ContentLibrary* library, Scene& scene) : library_(library), scene_(scene), index_(scene) {}

// Exactly kMaxObjects objects pass; one more throws.
void Assembler::count(std::size_t objects, const std::string& file, const std::string& pointer) {
    objectCount_ += objects;
    if (objectCount_ > kMaxObjects) throw ContentError::at(file, pointer, "", "more than " + std::to_string(kMaxObjects) + " objects");
}

void Assembler::buildScene(const nlohmann::json& objects, const std::string& file) {
    // Pending entries hold pointers into the JSON, so the nodes are read from this kept copy and
    // not from OBJECTS, which belongs to the caller.
    keep_.push_back(objects);
    const nlohmann::json& list = keep_.back();
    PendingList pending;
    for (const auto& node : list) makeObject(node, nullptr, false, pending, 0);
    applyFields(pending);
    checkComponents(file);
}

// Returns the template's root and builds it from its prefab file on first use. FILE and POINTER
// say where it was asked for and serve only the messages.
GameObject& Assembler::templateRoot(const std::string& name, const std::string& file, const std::string& pointer) {
    const int state = templateState_[name];
    if (state == 2 || state == 1) {
        if (GameObject* root = scene_.templateNamed(name)) return *root;
    }
    const ContentLibrary::File* f = library_ ? library_->prefabFile(name) : nullptr;
    if (!f) throw ContentError::at(file, pointer, "", "no template named \"" + name + "\"");
    // 32 templates may be open at once and the next is refused, which bounds the recursion through
    // makeObject and resolve.
    if (templatesOpen_ >= kMaxTemplateDepth)
        throw ContentError::at(file, pointer, "", "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " at \"" + name + "\"");
    // A throw skips the matching decrement and leaves state 1 behind. The callers make a new
    // Assembler for each scene, so neither is read again.
    ++templatesOpen_;
    templateState_[name] = 1;
    PendingList pending;
    GameObject& root = makeObject(f->json, nullptr, true, pending, 0);
    // Without a name of its own the root takes the file's name. Renaming it this late cannot upset
    // index_, which ignores objects without a parent.
    if (!f->json.contains("name")) root.setName(name);
    // Must come before the fields are read: a field of this template, or of one it refers to, may
    // name it with '@', and resolve then finds this root and does not build a second one.
    scene_.addTemplateName(name, root);
    applyFields(pending);
    templateState_[name] = 2;
    --templatesOpen_;
    return root;
}

GameObject& Assembler::makeObject(const nlohmann::json& node, GameObject* parent, bool inTemplate, PendingList& out, int depth) {
    auto [file, ptr] = sourceOf(node);
    GameObject* o = nullptr;
    if (auto it = node.find("prefab"); it != node.end()) {
        const std::string name = it->get<std::string>();
        // State 1 means the template is still being built further up the call stack. A copy taken
        // now would be unfinished, or the nesting would never end.
        if (templateState_[name] == 1)
            throw ContentError::at(file, ptr + "/prefab", "prefab", "template \"" + name + "\" contains itself");
        // The template's fields have been read by the time this returns, so the copy is taken from
        // a finished original.
        GameObject& original = templateRoot(name, file, ptr + "/prefab");
        o = &scene_.copyTree(original, parent, inTemplate);
        count(treeSize(*o), file, ptr);
    } else {
        o = inTemplate ? &scene_.createTemplate(node.value("name", std::string()), parent)
                       : &scene_.create(node.value("name", std::string()), parent);
        count(1, file, ptr);
    }
    if (node.contains("name")) o->setName(node["name"].get<std::string>());
    // Comes after the last setName, because the index files the object under its name.
    index_.added(*o);
    applyNode(node, *o, inTemplate, out, depth);
    return *o;
}

// Also runs on copies and their existing children, so a key that is absent must leave the present
// value alone.
void Assembler::applyNode(const nlohmann::json& node, GameObject& o, bool inTemplate, PendingList& out, int depth) {
    auto [file, ptr] = sourceOf(node);
    if (auto it = node.find("tag"); it != node.end()) o.setTag(it->get<std::string>());
    if (auto it = node.find("shown"); it != node.end()) o.setActive(it->get<bool>());
    Transform& t = o.transform();
    t.setLocalPosition(readVec3(node, "position", t.localPosition(), false));
    // The fallback is zero, not the present rotation, so without this test an entry with no
    // "rotation" would reset the one the template set.
    if (node.contains("rotation")) t.setLocalEulerAngles(readVec3(node, "rotation", glm::vec3(0.0f), false));
    t.setLocalScale(readVec3(node, "scale", t.localScale(), true));

    if (auto it = node.find("components"); it != node.end()) {
        for (auto& [key, fields] : it->items()) {
            // "Type" is the first component of that class, "Type#2" the second.
            std::string type = key;
            int nth = 1;
            if (auto hash = key.find('#'); hash != std::string::npos) {
                type = key.substr(0, hash);
                try {
                    nth = std::stoi(key.substr(hash + 1));
                } catch (const std::exception&) {
                    // Text that is no number becomes 0, which the range check below refuses with
                    // its own message.
                    nth = 0;
                }
                if (nth < 1 || nth > 16) throw ContentError::at(file, ptr + "/components/" + key, key, "expected Type or Type#N with N from 1 to 16");
            }
            if (!Registry::instance().contains(type))
                throw ContentError::at(file, ptr + "/components/" + key, key, "unknown component \"" + type + "\"");
            // Finds the Nth component of this class, or adds components until it exists: "Type#3"
            // on an object that has one adds two and targets the second of them.
            Component* target = nullptr;
            int seen = 0;
            for (auto& c : o.components()) {
                if (type == c->typeName() && ++seen == nth) {
                    target = c.get();
                    break;
                }
            }
            while (!target) {
                target = &o.addComponent(Registry::instance().create(type));
                if (++seen < nth) target = nullptr;
            }
            // The pointer to FIELDS holds until applyFields because the JSON lies in keep_ for a
            // scene and in the library's file for a template.
            out.push_back({target, &fields, file, ptr + "/components/" + key, &o, inTemplate});
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        for (const auto& childNode : *it) {
            // A child named like one copied from a template overrides it; other names are new.
            GameObject* existing = nullptr;
            // An entry with "prefab" makes a new object even when its name is already present.
            if (childNode.contains("name") && !childNode.contains("prefab")) existing = index_.child(o, childNode["name"].get<std::string>());
            if (existing) {
                applyNode(childNode, *existing, inTemplate, out, depth + 1);
            } else {
                makeObject(childNode, &o, inTemplate, out, depth + 1);
            }
        }
    }
}

// Null with WHY filled in gives the reason; null with WHY untouched means that a step of the path
// led nowhere. An empty path gives SELF.
GameObject* Assembler::resolve(const std::string& path, GameObject& self, bool inTemplate, std::string& why) {
    // "../other" goes to the parent and then to its child "other". Empty parts and "." stay where
    // they are, so "a//b" equals "a/b", and ".." from a root ends in null.
    auto walk = [&](GameObject* from, std::string_view rest) -> GameObject* {
        std::size_t pos = 0;
        while (from && pos < rest.size()) {
            const std::size_t next = std::min(rest.find('/', pos), rest.size());
            const std::string_view part = rest.substr(pos, next - pos);
            if (part == "..") from = from->parent();
            else if (!part.empty() && part != ".") from = index_.child(*from, part);
            pos = next + 1;
        }
        return from;
    };
    if (path[0] == '@') {
        const std::size_t slash = path.find('/');
        const std::string name = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        if (name.empty()) {
            why = "expected a template name after '@'";
            return nullptr;
        }
        GameObject* root = scene_.templateNamed(name);
        if (!root) {
            // Asked here first, so that an unknown name comes back through WHY; templateRoot would
            // throw it without a file and position.
            if (!library_ || !library_->prefabFile(name)) {
                why = "no template named \"" + name + "\"";
                return nullptr;
            }
            root = &templateRoot(name, "", "");
        }
        return slash == std::string::npos ? root : walk(root, std::string_view(path).substr(slash + 1));
    }
    if (path[0] == '/') {
        if (inTemplate) {
            why = "a template refers to its own objects by relative paths (\"child\", \"../other\"), not \"" + path + "\"";
            return nullptr;
        }
        // index_ lists the roots once, at the first such path. Templates are turned away above, so
        // this happens in the scene's own field pass, when its roots have all been made.
        return index_.path(path);
    }
    return walk(&self, path);
}

void Assembler::applyFields(PendingList& list) {
    const AudioSystem* audio = &scene_.runtime().audio();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Copy: resolving a template reference may build more objects and grow other lists.
        Pending p = list[i];
        FieldContext ctx;
        ctx.file = p.file;
        ctx.pointer = p.pointer;
        ctx.audio = audio;
        ctx.resolve = [this, self = p.self, inTemplate = p.inTemplate](const std::string& path, std::string& why) {
            return resolve(path, *self, inTemplate, why);
        };
        FieldReader reader(*p.fields, ctx);
        p.component->reflect(reader);
        reader.checkAllUsed(p.component->typeName());
    }
}

// Runs after the field pass, over the scene's whole object list, and stops at the first component
// that reports a fault.
void Assembler::checkComponents(const std::string& file) {
    for (auto& o : scene_.objects()) {
        for (auto& c : o->components()) {
            if (auto why = c->contentError())
                throw ContentError(file + ": object \"" + o->path() + "\": " + c->typeName() + ": " + *why);
        }
    }
}

}  // namespace engine
