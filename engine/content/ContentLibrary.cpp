/*
 * Loads the JSON files of an assets folder, checks their shape and turns a scene's name into
 * objects. scan comes first: it fills prefabs_, scenes_, loadable_ and build_, which the look-ups
 * read. build then merges a scene with those it extends into one object list and gives it to an
 * Assembler, which comes back through prefabFile for templates; buildFromText does the same for a
 * text that extends nothing. The helpers throw ContentError, and scan, build and buildFromText
 * return it as text.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/content/Assembler.h"
#include "engine/content/ContentError.h"
#include "engine/content/FileText.h"

namespace engine {

namespace {
// The outermost object is at depth 0, so 33 levels of objects pass. checkNode, mergeNode and the
// assembler recurse along the children, and this bounds them.
constexpr int kMaxDepth = 32;
// Parsing does not recurse, but copying, comparing and freeing a value do, one call a level.
constexpr int kMaxValueDepth = 256;
constexpr int kMaxExtends = 16;

// Plain ASCII ranges, so the answer does not hang on the locale and the bytes of accented letters
// are refused. Up to 64 characters pass.
bool validName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string readFile(const std::filesystem::path& p, const std::string& display) {
    std::string text;
    if (auto why = readFileText(p, text)) throw ContentError(display + ": " + *why);
    return text;
}

// Where the text first opens more lists and objects inside one another than kMaxValueDepth.
std::optional<std::size_t> tooDeep(const std::string& text) {
    // Works on the raw text, before the parser builds a value. With the limit at 256, the result
    // is the offset of the bracket that opens level 257. Unbalanced brackets are left for the
    // parser to refuse.
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            // Steps over the escaped character, so an escaped quote does not end the text and the
            // brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxValueDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

const char* typeOf(const nlohmann::json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "a list";
    if (j.is_string()) return "a text";
    if (j.is_boolean()) return "true or false";
    if (j.is_number()) return "a number";
    return "null";
}

// Checks the shape of an object entry and tags it with where it came from, for messages.
void checkNode(nlohmann::json& node, const std::string& file, const std::string& ptr, int depth, bool nameRequired) {
    if (depth > kMaxDepth) throw ContentError::at(file, ptr, "", "objects nested deeper than " + std::to_string(kMaxDepth));
    if (!node.is_object()) throw ContentError::at(file, ptr, "", std::string("expected an object, found ") + typeOf(node));
    // A "$src" that a file brings along passes here and is overwritten by the tag at the end.
    static const char* const allowed[] = {"name", "tag", "shown", "position", "rotation", "scale", "components", "children", "prefab", "remove", "$src"};
    for (auto item = node.begin(); item != node.end(); ++item) {
        const std::string k = item.key();
        const nlohmann::json& v = item.value();
        if (std::find_if(std::begin(allowed), std::end(allowed), [&](const char* a) { return k == a; }) == std::end(allowed))
            throw ContentError::at(file, ptr + "/" + k, k, "not a key of an object (name, tag, shown, position, rotation, scale, components, children, prefab, remove)");
        auto need = [&](bool ok, const char* what) {
            if (!ok) throw ContentError::at(file, ptr + "/" + k, k, std::string("expected ") + what + ", found " + typeOf(v));
        };
        // The values of position, rotation and scale are not looked at here; readVec3 checks them
        // when the scene is built.
        if (k == "name" || k == "tag" || k == "prefab") need(v.is_string(), "a text");
        else if (k == "shown" || k == "remove") need(v.is_boolean(), "true or false");
        else if (k == "components") need(v.is_object(), "an object of components by class name");
        else if (k == "children") need(v.is_array(), "a list of objects");
    }
    // A template's root needs no name, since templateRoot falls back to the name of the file.
    // Elsewhere "prefab" can stand in for it, because entryName then merges the entry under the
    // template's name.
    if (nameRequired && !node.contains("name") && !node.contains("prefab"))
        throw ContentError::at(file, ptr, "name", "every object needs a name");
    if (auto it = node.find("components"); it != node.end()) {
        for (auto& [type, fields] : it->items()) {
            if (!fields.is_object())
                throw ContentError::at(file, ptr + "/components/" + type, type, std::string("expected an object of fields, found ") + typeOf(fields));
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        for (std::size_t i = 0; i < it->size(); ++i)
            checkNode((*it)[i], file, ptr + "/children/" + std::to_string(i), depth + 1, true);
    }
    // The tag, such as "Assets/Scenes/a.json|/objects/2", travels with the entry through merging,
    // so that a message made during assembly can still name a file and place.
    node["$src"] = file + "|" + ptr;
}

nlohmann::json mergeLists(const nlohmann::json& base, const nlohmann::json& derived);

// Lays DERIVED over a copy of BASE. Children merge by name and component fields one by one: {x: 1,
// y: 2} under {x: 5} gives {x: 5, y: 2}. Other keys, a position for example, are replaced whole.
// That includes "$src", so messages about a merged entry point at the derived file.
nlohmann::json mergeNode(const nlohmann::json& base, const nlohmann::json& derived) {
    nlohmann::json out = base;
    for (auto& [k, v] : derived.items()) {
        if (k == "children") {
            out["children"] = mergeLists(base.value("children", nlohmann::json::array()), v);
        } else if (k == "components") {
            // operator[] makes a null when the base has no components; the next line turns it into
            // an empty object.
            nlohmann::json& comps = out["components"];
            if (!comps.is_object()) comps = nlohmann::json::object();
            for (auto& [type, fields] : v.items()) {
                if (!comps.contains(type)) {
                    comps[type] = fields;
                    continue;
                }
                for (auto& [f, value] : fields.items()) comps[type][f] = value;
            }
        } else if (k != "remove") {
            // A "remove" that gets as far as this function is false, as mergeLists handles the
            // true ones, and is dropped from the result.
            out[k] = v;
        }
    }
    return out;
}

// An unnamed entry goes by its template's name. checkNode has made sure that an entry of a list
// has at least one of the two.
std::string entryName(const nlohmann::json& entry) { return entry.value("name", entry.value("prefab", std::string())); }

// Entries of the derived list replace or extend the first base entry of the same name; new names
// are added. Entries are found by name in a map, so that long lists merge in linear time.
nlohmann::json mergeLists(const nlohmann::json& base, const nlohmann::json& derived) {
    std::vector<nlohmann::json> entries;
    if (base.is_array()) entries.assign(base.begin(), base.end());
    // Removed entries are only flagged, since erasing them would shift the indices in byName. This
    // vector has to grow in step with entries.
    std::vector<bool> removed(entries.size(), false);
    std::unordered_map<std::string, std::deque<std::size_t>> byName;  // indices in list order
    for (std::size_t i = 0; i < entries.size(); ++i) byName[entryName(entries[i])].push_back(i);
    for (const auto& d : derived) {
        const std::string name = entryName(d);
        // The front is the first entry of that name still present. Base [a, b] with derived
        // [remove a, a] gives [b, a]: the removal empties the queue, so the second entry is added
        // as new at the end. Had the base held two entries named a, the second of them would be
        // extended.
        std::deque<std::size_t>& same = byName[name];
        const bool remove = d.value("remove", false);
        if (same.empty()) {
            if (remove) {
                const std::string src = d.value("$src", std::string());
                throw ContentError(src.substr(0, src.find('|')) + ": at " + src.substr(src.find('|') + 1) + ": nothing named \"" + name + "\" to remove");
            }
            // Filed at once, so a later derived entry of the same name extends this one.
            same.push_back(entries.size());
            entries.push_back(d);
            removed.push_back(false);
        } else if (remove) {
            removed[same.front()] = true;
            same.pop_front();
        } else {
            entries[same.front()] = mergeNode(entries[same.front()], d);
        }
    }
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!removed[i]) out.push_back(std::move(entries[i]));
    }
    return out;
}

}  // namespace

// Throws ContentError with file, line and column. Both count from 1, and columns count bytes: in a
// text of one brace, a line break, two spaces and an x, the x has offset 4 and is reported as 2:3.
nlohmann::json parseContentText(const std::string& text, const std::string& displayName) {
    auto at = [&](std::size_t offset) {
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < std::min(offset, text.size()); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return displayName + ":" + std::to_string(line) + ":" + std::to_string(col) + ": ";
    };
    if (auto deep = tooDeep(text)) throw ContentError(at(*deep) + "values nested deeper than " + std::to_string(kMaxValueDepth));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string why = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line L, column C: ".
        if (auto p = why.find(": "); p != std::string::npos && why.rfind("[json.exception", 0) == 0) why = why.substr(p + 2);
        // e.byte counts from 1 while at() counts from 0; a byte of 0 gives the start of the text.
        throw ContentError(at(e.byte > 0 ? e.byte - 1 : 0) + why);
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double; the message quotes it, which finds its place.
        std::string why = e.what();
        if (auto p = why.find("] "); p != std::string::npos) why = why.substr(p + 2);
        std::size_t offset = 0;
        if (auto q = why.find('\''); q != std::string::npos) {
            const std::string token = why.substr(q + 1, why.rfind('\'') - q - 1);
            if (auto found = text.find(token); found != std::string::npos) offset = found;
        }
        throw ContentError(at(offset) + why);
    }
}

ContentLibrary::ContentLibrary(std::filesystem::path assets) : assets_(std::move(assets)) {}

// The order matters: the extends chains need every scene loaded, and the build order needs
// loadable_ filled. The first fault ends the scan. Names are appended to loadable_ and build_, so
// a second call on the same library would list them twice.
std::optional<std::string> ContentLibrary::scan() {
    try {
        namespace fs = std::filesystem;
        // Keeps the last three parts of the path, as in "Assets/Scenes/a.json", so messages do not
        // depend on where the folder lies.
        auto display = [&](const fs::path& p) { return (assets_.filename() / p.parent_path().filename() / p.filename()).string(); };
        // Every fault of the file system (a link that loops, a folder that cannot be listed) refuses the content.
        auto list = [&](const fs::path& dir) {
            std::vector<fs::path> files;
            const std::string shown = (assets_.filename() / dir.filename()).string();
            std::error_code ec;
            const auto status = fs::status(dir, ec);
            if (ec && ec != std::errc::no_such_file_or_directory) throw ContentError(shown + ": cannot be read: " + ec.message());
            // A missing folder gives an empty list, so Prefabs and Scenes may each be absent.
            if (!fs::is_directory(status)) return files;
            // Steps with increment(ec), since ++it would throw filesystem_error, which the catches
            // below do not take.
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                const fs::path& p = it->path();
                if (p.extension() != ".json") continue;
                std::error_code fileEc;
                const auto fileStatus = fs::status(p, fileEc);
                if (fileEc) throw ContentError(display(p) + ": cannot be read: " + fileEc.message());
                if (fs::is_regular_file(fileStatus)) files.push_back(p);
            }
            if (ec) throw ContentError(shown + ": cannot be listed: " + ec.message());
            // Directory order is unspecified; sorting makes the same fault come first on each run.
            std::sort(files.begin(), files.end());
            return files;
        };
        for (auto& p : list(assets_ / "Prefabs")) {
            const std::string name = p.stem().string(), shown = display(p);
            if (!validName(name)) throw ContentError(shown + ": a template's file name may hold only letters, digits, '_' and '-'");
            File f{shown, parseContentText(readFile(p, shown), shown)};
            // Checks the shape alone. Whether a placed template or a component class exists comes
            // out when the assembler builds the scene.
            checkNode(f.json, shown, "", 0, false);
            prefabs_[name] = std::move(f);
        }
        std::optional<File> buildFile;
        for (auto& p : list(assets_ / "Scenes")) {
            const std::string name = p.stem().string(), shown = display(p);
            // build.json is set aside until loadable_ is complete, because its names are checked
            // against that list. A scene can therefore not be called "build".
            if (name == "build") {
                buildFile = File{shown, parseContentText(readFile(p, shown), shown)};
                continue;
            }
            if (!validName(name)) throw ContentError(shown + ": a scene's file name may hold only letters, digits, '_' and '-'");
            File f{shown, parseContentText(readFile(p, shown), shown)};
            if (!f.json.is_object()) throw ContentError(shown + ": expected an object with \"objects\"");
            // Each of the three keys may be absent: a scene without "objects" adds nothing to the
            // one it extends.
            for (auto& [k, v] : f.json.items()) {
                if (k == "extends") {
                    if (!v.is_string()) throw ContentError::at(shown, "/extends", "extends", "expected the name of a scene");
                } else if (k == "abstract") {
                    if (!v.is_boolean()) throw ContentError::at(shown, "/abstract", "abstract", "expected true or false");
                } else if (k == "objects") {
                    if (!v.is_array()) throw ContentError::at(shown, "/objects", "objects", "expected a list of objects");
                    for (std::size_t i = 0; i < v.size(); ++i) checkNode(v[i], shown, "/objects/" + std::to_string(i), 0, true);
                } else {
                    throw ContentError::at(shown, "/" + k, k, "not a key of a scene (extends, abstract, objects)");
                }
            }
            scenes_[name] = std::move(f);
        }
        for (auto& [name, f] : scenes_) {
            // Follow the extends chain once now, so that a loop or a missing base is found at start.
            std::vector<std::string> chain{name};
            const File* cur = &f;
            // CHAIN starts with the scene itself: for a extending b extending a it is [a, b] when
            // a turns up again. After 16 bases it holds 17 names, and one more "extends" is
            // refused. A missing base is reported in the file that names it, the other two faults
            // in the file where the walk began.
            while (cur->json.contains("extends")) {
                const std::string base = cur->json["extends"].get<std::string>();
                if (std::find(chain.begin(), chain.end(), base) != chain.end())
                    throw ContentError::at(f.displayName, "/extends", "extends", "the extends chain loops back to \"" + base + "\"");
                if (chain.size() > static_cast<std::size_t>(kMaxExtends))
                    throw ContentError::at(f.displayName, "/extends", "extends", "extends chain longer than " + std::to_string(kMaxExtends));
                auto it = scenes_.find(base);
                if (it == scenes_.end()) throw ContentError::at(cur->displayName, "/extends", "extends", "no scene named \"" + base + "\"");
                chain.push_back(base);
                cur = &it->second;
            }
            // An abstract scene serves only as a base: hasScene denies it, so build refuses it and
            // the build order cannot list it.
            if (!f.json.value("abstract", false)) loadable_.push_back(name);
        }
        if (buildFile) {
            const auto& j = buildFile->json;
            if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
                throw ContentError::at(buildFile->displayName, "/scenes", "scenes", "expected the list of scene names in build order");
            for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
                const auto& s = j["scenes"][i];
                const std::string at = "/scenes/" + std::to_string(i);
                if (!s.is_string()) throw ContentError::at(buildFile->displayName, at, "scenes", "expected a scene name");
                const std::string n = s.get<std::string>();
                if (std::find(loadable_.begin(), loadable_.end(), n) == loadable_.end())
                    throw ContentError::at(buildFile->displayName, at, "scenes", "no loadable scene named \"" + n + "\"");
                build_.push_back(n);
            }
        }
    } catch (const ContentError& e) {
        return e.what();
    } catch (const nlohmann::json::exception& e) {
        // A JSON error that the checks did not turn into a ContentError still comes back as text,
        // without a file or position.
        return std::string("content: ") + e.what();
    }
    return std::nullopt;
}

// False for an abstract scene, although sceneFile finds it.
bool ContentLibrary::hasScene(const std::string& name) const {
    return std::find(loadable_.begin(), loadable_.end(), name) != loadable_.end();
}

const ContentLibrary::File* ContentLibrary::sceneFile(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

// The pointer leads into prefabs_. While a scene is built, pending component fields point into the
// same JSON, so the entry must stay unchanged until the build ends.
const ContentLibrary::File* ContentLibrary::prefabFile(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : &it->second;
}

// Resolves the base first and lays the scene's own list over it: for c extending b extending a the
// lists apply in the order a, b, c, and the last one to set a value wins. The limit on the chain
// keeps this recursion to 16 bases.
nlohmann::json ContentLibrary::resolvedObjects(const std::string& name) const {
    const File* f = sceneFile(name);
    if (!f) throw ContentError("no scene named \"" + name + "\"");
    const nlohmann::json own = f->json.value("objects", nlohmann::json::array());
    if (!f->json.contains("extends")) return own;
    // scan() has ruled out loops and missing bases.
    return mergeLists(resolvedObjects(f->json["extends"].get<std::string>()), own);
}

std::optional<std::string> ContentLibrary::build(const std::string& name, Scene& scene) const {
    try {
        if (!hasScene(name)) return "no scene named \"" + name + "\"";
        const File* f = sceneFile(name);
        // A new Assembler for each build, so the object count and the template states start afresh
        // and templates are made anew for this scene.
        Assembler a(this, scene);
        a.buildScene(resolvedObjects(name), f->displayName);
    } catch (const ContentError& e) {
        return e.what();
    } catch (const nlohmann::json::exception& e) {
        return name + ": " + e.what();
    }
    return std::nullopt;
}

// TEMPLATES may be null, in which case a "prefab" is refused as an unknown template. FILENAME
// serves only the messages; this function opens no file.
std::optional<std::string> ContentLibrary::buildFromText(const std::string& text, const std::string& fileName, Scene& scene,
                                                         const ContentLibrary* templates) {
    try {
        nlohmann::json j = parseContentText(text, fileName);
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            throw ContentError::at(fileName, "/objects", "objects", "expected a list of objects");
        if (j.contains("extends")) throw ContentError::at(fileName, "/extends", "extends", "a scene made from text cannot extend another");
        auto& objs = j["objects"];
        // Needed before the assembler runs: it writes the "$src" tags and settles the types that
        // the assembler reads without testing, such as a text for "name".
        for (std::size_t i = 0; i < objs.size(); ++i) checkNode(objs[i], fileName, "/objects/" + std::to_string(i), 0, true);
        Assembler a(templates, scene);
        a.buildScene(objs, fileName);
    } catch (const ContentError& e) {
        return e.what();
    } catch (const nlohmann::json::exception& e) {
        return fileName + ": " + e.what();
    }
    return std::nullopt;
}

}  // namespace engine
