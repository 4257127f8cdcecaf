/*
 * Copies authored fields between components and searches button operations, by running reflect()
 * with different visitors. A copy takes two passes: the first records the addresses of the
 * source's fields, the second walks the destination and assigns from them by position. Names play
 * no part, so both reflect() calls must declare the same fields in the same order. The addresses
 * point into the source, which must not move or resize its fields until the second pass ends.
 */
#include "engine/core/Fields.h"

#include <vector>

#include "engine/core/ClipRef.h"
#include "engine/core/Behaviour.h"

namespace engine {

namespace {

// Collects the address of every declared field, in declaration order. A list is gathered
// element by element at once: the list accessor it is handed lives only during the visit.
struct Collected {
    // Untyped: the overload that reads a slot back supplies the type, so each slot must be read at
    // the position where it was recorded.
    std::vector<void*> slots;
    std::vector<int (*)(const void*)> enums;  // readers of the enumerations among slots, in order
    std::vector<std::vector<Collected>> lists;  // one entry per list field, in order
};

class Collect final : public Fields {
public:
    Collected out;
    void visit(const char*, bool& v) override { out.slots.push_back(&v); }
    void visit(const char*, int& v) override { out.slots.push_back(&v); }
    void visit(const char*, float& v) override { out.slots.push_back(&v); }
    void visit(const char*, std::string& v) override { out.slots.push_back(&v); }
    void visit(const char*, glm::vec2& v) override { out.slots.push_back(&v); }
    void visit(const char*, glm::vec3& v) override { out.slots.push_back(&v); }
    void visit(const char*, glm::vec4& v) override { out.slots.push_back(&v); }
    void visit(const char*, ClipRef& v) override { out.slots.push_back(&v); }
    void visit(const char*, RefBase& v, const RefType&) override { out.slots.push_back(&v); }
    // An enumeration takes a place in slots and one in enums. An int, an enum and a float give
    // three slots but one reader, so Apply counts the two separately.
    void visitEnum(const char*, int&, const EnumSlot& slot) override {
        out.slots.push_back(slot.at);
        out.enums.push_back(slot.get);
    }
    // A list takes no slot, only an entry in lists: three ints become three Collected of one slot
    // each. A list inside an element lands in that element's own lists.
    void visitList(const char*, ListAccess& list) override {
        std::vector<Collected> elements(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            Collect c;
            list.element(i, c);
            elements[i] = std::move(c.out);
        }
        out.lists.push_back(std::move(elements));
    }
};

// Walks the destination in the same order and assigns from the collected source fields.
class Apply final : public Fields {
public:
    Apply(const Collected& src, const std::function<void(RefBase&)>& remap) : src_(src), remap_(remap) {}
    void visit(const char*, bool& v) override { v = *static_cast<bool*>(next()); }
    void visit(const char*, int& v) override { v = *static_cast<int*>(next()); }
    void visit(const char*, float& v) override { v = *static_cast<float*>(next()); }
    void visit(const char*, std::string& v) override { v = *static_cast<std::string*>(next()); }
    void visit(const char*, glm::vec2& v) override { v = *static_cast<glm::vec2*>(next()); }
    void visit(const char*, glm::vec3& v) override { v = *static_cast<glm::vec3*>(next()); }
    void visit(const char*, glm::vec4& v) override { v = *static_cast<glm::vec4*>(next()); }
    void visit(const char*, ClipRef& v) override { v = *static_cast<ClipRef*>(next()); }
    // Source and destination are of one class: the reader fits the field it reads.
    void visitEnum(const char*, int& value, const EnumSlot&) override { value = src_.enums[enum_++](next()); }
    // The copy comes first, so that remap sees the source's reference and can redirect it in
    // place. An empty function leaves it as copied.
    void visit(const char*, RefBase& v, const RefType&) override {
        v = *static_cast<RefBase*>(next());
        if (remap_) remap_(v);
    }
    // Resizes first, because element() needs an existing element to assign to. Five elements
    // copied from a source of two end as two; an empty source empties the list.
    void visitList(const char*, ListAccess& list) override {
        const std::vector<Collected>& from = src_.lists[list_++];
        list.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            Apply a(from[i], remap_);
            list.element(i, a);
        }
    }

private:
    // Moves on one place per call, so each overload must call it exactly once.
    void* next() { return src_.slots[pos_++]; }
    const Collected& src_;
    std::size_t list_ = 0;
    std::size_t enum_ = 0;
    std::size_t pos_ = 0;
    const std::function<void(RefBase&)>& remap_;
};

// Sees only the declared operations.
class EachOp final : public Fields {
public:
    explicit EachOp(const std::function<bool(const Operation&)>& each) : each_(each) {}
    void visit(const char*, bool&) override {}
    void visit(const char*, int&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, glm::vec2&) override {}
    void visit(const char*, glm::vec3&) override {}
    void visit(const char*, glm::vec4&) override {}
    void visit(const char*, ClipRef&) override {}
    void visit(const char*, RefBase&, const RefType&) override {}
    void visitList(const char*, ListAccess&) override {}
    // reflect() cannot be stopped midway: once each_ has returned false, the remaining operations
    // still arrive here and are dropped.
    void visitOp(const Operation& op) override {
        if (!done_) done_ = !each_(op);
    }

private:
    const std::function<bool(const Operation&)>& each_;
    bool done_ = false;
};

}  // namespace

// The operation is copied into the caller's storage, since the one handed over lasts only for the
// visit. Of two with the same name the first declared wins; without a match the result is null and
// storage is untouched.
const Operation* findOperation(Component& c, const std::string& name, Operation& storage) {
    bool found = false;
    forEachOperation(c, [&](const Operation& op) {
        if (name != op.name) return true;
        storage = op;
        found = true;
        return false;
    });
    return found ? &storage : nullptr;
}

void forEachOperation(Component& c, const std::function<bool(const Operation&)>& each) {
    EachOp f(each);
    c.reflect(f);
}

void copyFields(Component& from, Component& to, const std::function<void(RefBase&)>& remap) {
    Collect c;
    from.reflect(c);
    Apply a(c.out, remap);
    to.reflect(a);
}

}  // namespace engine
