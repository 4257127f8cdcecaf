#pragma once
// The one list of authored fields and button operations a component declares in reflect().
// It serves loading from files, copying templates, binding buttons and validating content.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Component;
struct ClipRef;

// What a reference field may point at; content uses it to check a target and to name the type.
struct RefType {
    const char* name;                    // "object", "template" or the component class
    bool (*accepts)(Component*);         // null: the field takes a whole object
    bool isTemplate;
};

template <class T>
RefType refTypeOf() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return {"object", nullptr, false};
    } else {
        return {T::kType, &Ref<T>::accepts, false};
    }
}

// Lists are visited element by element; each element is handed to the visitor without a name.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void element(std::size_t i, class Fields& f) = 0;
};

// The argument of a button operation.
struct OpArg {
    enum Kind { None, Int, Float, Text } kind = None;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

struct Operation {
    const char* name;
    OpArg::Kind arg;
    std::function<void(Behaviour&, const OpArg&)> call;
};

class Fields {
public:
    virtual ~Fields() = default;

    virtual void visit(const char* name, bool& v) = 0;
    virtual void visit(const char* name, int& v) = 0;
    virtual void visit(const char* name, float& v) = 0;
    virtual void visit(const char* name, std::string& v) = 0;
    virtual void visit(const char* name, glm::vec2& v) = 0;
    virtual void visit(const char* name, glm::vec3& v) = 0;
    virtual void visit(const char* name, glm::vec4& v) = 0;
    virtual void visit(const char* name, ClipRef& v) = 0;
    virtual void visit(const char* name, RefBase& v, const RefType& type) = 0;
    virtual void visitList(const char* name, ListAccess& list) = 0;
    virtual void visitOp(const Operation&) {}
    // An enumeration, seen as the int `value`; `slot` reaches the field itself, for visitors that
    // keep its address past the call (copying), where `value` would be a dead temporary.
    struct EnumSlot {
        void* at;
        int (*get)(const void*);
    };
    virtual void visitEnum(const char* name, int& value, const EnumSlot&) { visit(name, value); }

    void operator()(const char* name, bool& v) { visit(name, v); }
    void operator()(const char* name, int& v) { visit(name, v); }
    void operator()(const char* name, float& v) { visit(name, v); }
    void operator()(const char* name, std::string& v) { visit(name, v); }
    void operator()(const char* name, glm::vec2& v) { visit(name, v); }
    void operator()(const char* name, glm::vec3& v) { visit(name, v); }
    void operator()(const char* name, glm::vec4& v) { visit(name, v); }
    void operator()(const char* name, ClipRef& v) { visit(name, v); }
    void operator()(const char* name, Template& v) {
        visit(name, v, RefType{"template", nullptr, true});
    }
    template <class T>
    void operator()(const char* name, Ref<T>& v) { visit(name, v, refTypeOf<T>()); }

    template <class T>
    void operator()(const char* name, std::vector<T>& v) {
        struct Access final : ListAccess {
            std::vector<T>& list;
            explicit Access(std::vector<T>& l) : list(l) {}
            std::size_t size() const override { return list.size(); }
            void resize(std::size_t n) override { list.resize(n); }
            void element(std::size_t i, Fields& f) override { f("", list[i]); }
        } access(v);
        visitList(name, access);
    }

    // Enumerations and other integer-like authored values.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v) {
        int i = static_cast<int>(v);
        visitEnum(name, i, EnumSlot{&v, [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); }});
        v = static_cast<E>(i);
    }

    template <class C>
    void op(const char* name, void (C::*m)()) {
        visitOp({name, OpArg::None, [m](Behaviour& b, const OpArg&) { (static_cast<C&>(b).*m)(); }});
    }
    template <class C>
    void op(const char* name, void (C::*m)(int)) {
        visitOp({name, OpArg::Int, [m](Behaviour& b, const OpArg& a) { (static_cast<C&>(b).*m)(a.i); }});
    }
    template <class C>
    void op(const char* name, void (C::*m)(float)) {
        visitOp({name, OpArg::Float, [m](Behaviour& b, const OpArg& a) { (static_cast<C&>(b).*m)(a.f); }});
    }
    template <class C>
    void op(const char* name, void (C::*m)(const std::string&)) {
        visitOp({name, OpArg::Text, [m](Behaviour& b, const OpArg& a) { (static_cast<C&>(b).*m)(a.s); }});
    }
    template <class C>
    void op(const char* name, void (C::*m)(std::string)) {
        visitOp({name, OpArg::Text, [m](Behaviour& b, const OpArg& a) { (static_cast<C&>(b).*m)(a.s); }});
    }
};

// Finds the operation of a given name among a component's declared operations.
const Operation* findOperation(Component& c, const std::string& name, Operation& storage);
// Hands each declared operation of a component to `each`, in declaration order, until it returns false.
void forEachOperation(Component& c, const std::function<bool(const Operation&)>& each);

// Copies every declared field of `from` into `to` (same class); references are passed through
// `remap`, which copying a tree uses to point references inside the tree at the copy.
void copyFields(Component& from, Component& to, const std::function<void(RefBase&)>& remap);

}  // namespace engine

