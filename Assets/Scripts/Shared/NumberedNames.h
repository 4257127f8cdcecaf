#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

// Fields and operations that come in numbered runs ("seviye1" ... "seviye60", "fighter3sec").
// Fields and Operation keep plain pointers to their names, so each name built here is kept for
// the whole run; the same text always gives the same pointer.
const char* numberedName(std::string_view prefix, int n, std::string_view suffix = {});

// Declares a button operation without argument that calls (owner.*m)(k).
template <class C>
void numberedOp(engine::Fields& f, const char* name, void (C::*m)(int), int k) {
    f.visitOp({name, engine::OpArg::None, [m, k](engine::Behaviour& b, const engine::OpArg&) { (static_cast<C&>(b).*m)(k); }});
}
