// libFuzzer target for the scene and template loader; see ContentInput.h for what an input is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/ContentInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    content_input::shipped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto outcome = content_input::run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (outcome.refusal && !content_input::clearRefusal(*outcome.refusal)) {
        std::fprintf(stderr, "content_fuzz: a refusal that is not one line naming its file:\n%s\n", outcome.refusal->c_str());
        std::abort();
    }
    return 0;
}
