#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class GameObject;

// A behaviour's declared operation called by name, as a button or a slider authors it:
//   target: the object; component: its class name (empty: the first behaviour of the target
//   that declares the operation); operation: the name; argKind "none", "int", "float" or
//   "text" with intArg / floatArg / textArg; alsoCall: more operations of the same target,
//   called after the first with the same argument.
// An operation left empty means nothing is bound.
class OpBinding {
public:
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    std::string argKind = "none";
    int intArg = 0;
    float floatArg = 0.0f;
    std::string textArg;
    std::vector<std::string> alsoCall;

    // The names a binding's fields are authored under; a component with two bindings gives the
    // second its own.
    struct FieldNames {
        const char *target, *component, *operation, *argKind, *intArg, *floatArg, *textArg, *alsoCall;
    };
    static constexpr FieldNames kFieldNames{"target", "component", "operation", "argKind", "intArg", "floatArg", "textArg", "alsoCall"};

    // Declares the fields; without `withArgument` the caller supplies the value (a slider's).
    void reflect(Fields& f, bool withArgument, const FieldNames& names = kFieldNames);

    bool bound() const { return !operation.empty(); }
    // Null when every named operation resolves and takes `given` (the authored argument when
    // `given` is null); otherwise what is wrong.
    std::optional<std::string> error(std::optional<OpArg::Kind> given = std::nullopt) const;
    // The authored argument; null when argKind names no kind.
    std::optional<OpArg> authoredArgument() const;

    // Calls the bound operations with `arg`. A target or operation that does not resolve now
    // (destroyed, renamed) is skipped, as any empty reference is.
    void invoke(const OpArg& arg) const;

    static std::optional<OpArg::Kind> parseKind(const std::string& text);
    static const char* kindName(OpArg::Kind k);

private:
    // The behaviour of `o` that carries `name` (of class `cls` unless empty), with the
    // operation copied into `op`.
    static Behaviour* resolve(GameObject* o, const std::string& cls, const std::string& name, Operation& op);
};

}  // namespace engine
