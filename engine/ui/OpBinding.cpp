/*
 * Finds operations by name on a target object's behaviours and calls them. error() and invoke()
 * both look names up through resolve(), so the check and the call follow the same choice of
 * behaviour. Nothing found is kept between calls. error() stops at the first problem and words it,
 * while invoke() passes over what it cannot call.
 */
#include "engine/ui/OpBinding.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

void OpBinding::reflect(Fields& f, bool withArgument, const FieldNames& names) {
    f(names.target, target);
    f(names.component, component);
    f(names.operation, operation);
    if (withArgument) {
        f(names.argKind, argKind);
        f(names.intArg, intArg);
        f(names.floatArg, floatArg);
        f(names.textArg, textArg);
    }
    f(names.alsoCall, alsoCall);
}

std::optional<OpArg::Kind> OpBinding::parseKind(const std::string& text) {
    if (text == "none") return OpArg::None;
    if (text == "int") return OpArg::Int;
    if (text == "float") return OpArg::Float;
    if (text == "text") return OpArg::Text;
    return std::nullopt;
}

// Worded to fit before "argument" in error()'s message: "takes no argument, but it is given an int
// argument".
const char* OpBinding::kindName(OpArg::Kind k) {
    switch (k) {
    case OpArg::None: return "no";
    case OpArg::Int: return "an int";
    case OpArg::Float: return "a float";
    case OpArg::Text: return "a text";
    }
    return "?";
}

// All three values are copied whatever the kind, so `kind` alone tells which one counts.
std::optional<OpArg> OpBinding::authoredArgument() const {
    auto kind = parseKind(argKind);
    if (!kind) return std::nullopt;
    OpArg a;
    a.kind = *kind;
    a.i = intArg;
    a.f = floatArg;
    a.s = textArg;
    return a;
}

// `op` is to be used only when the result is not null. With `cls` empty, components that are no
// behaviour or lack the operation are passed over, and the first match in component order wins.
Behaviour* OpBinding::resolve(GameObject* o, const std::string& cls, const std::string& name, Operation& op) {
    if (!o) return nullptr;
    for (auto& c : o->components()) {
        if (!cls.empty() && cls != c->typeName()) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && findOperation(*b, name, op)) return b;
        // A named class answers for itself only, even if a later component has the name.
        if (!cls.empty()) return nullptr;
    }
    return nullptr;
}

// A caller that supplies the value itself passes its kind as `given`, and argKind is then not
// looked at.
std::optional<std::string> OpBinding::error(std::optional<OpArg::Kind> given) const {
    if (!bound()) {
        if (!alsoCall.empty()) return std::string("alsoCall is set but operation is empty");
        return std::nullopt;
    }
    GameObject* o = target.get();
    if (!o) return "operation \"" + operation + "\" has no target object";
    if (!given) {
        given = parseKind(argKind);
        if (!given) return "argKind must be none, int, float or text, not \"" + argKind + "\"";
    }
    // Tested apart from the operations, so that a missing component is reported as such and not as
    // a missing operation.
    if (!component.empty()) {
        bool present = false;
        for (auto& c : o->components()) present = present || component == c->typeName();
        if (!present) return "target " + o->path() + " has no component " + component;
    }
    std::vector<std::string> names{operation};
    names.insert(names.end(), alsoCall.begin(), alsoCall.end());
    // Each name is resolved on its own: with no component named, the operation and an alsoCall
    // entry may land on different behaviours of the target.
    for (const std::string& n : names) {
        Operation op;
        if (!resolve(o, component, n, op)) {
            const std::string where = component.empty() ? o->path() : component + " on " + o->path();
            return "no operation \"" + n + "\" on " + where;
        }
        if (op.arg != *given)
            return std::string("operation \"") + n + "\" takes " + kindName(op.arg) + " argument, but it is given " +
                   kindName(*given) + " argument";
    }
    return std::nullopt;
}

void OpBinding::invoke(const OpArg& arg) const {
    if (!bound()) return;
    // Copied first: an operation may rebind this very button.
    std::vector<std::string> names{operation};
    names.insert(names.end(), alsoCall.begin(), alsoCall.end());
    const Ref<GameObject> to = target;
    const std::string cls = component;
    // Looked up anew for each name, and through a Ref, because an earlier call may have destroyed
    // the target or changed its components.
    for (const std::string& n : names) {
        Operation op;
        Behaviour* b = resolve(to.get(), cls, n, op);
        // Kinds must match exactly: an int argument is not converted for a float operation, which
        // is skipped.
        if (b && op.arg == arg.kind) op.call(*b, arg);
    }
}

}  // namespace engine
