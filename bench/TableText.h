#pragma once
// Number formats for the rows the timing programs print to bench/run's table, and their options.
#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

inline std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// 1234567 as "1,234,567".
inline std::string grouped(long long v) {
    const std::string digits = std::to_string(v);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// One line of bench/run's table: "ROW<tab>figure<tab>measured<tab>goal<tab>met".
inline void row(const std::string& figure, const std::string& measured, const std::string& goal, const char* met) {
    std::printf("ROW\t%s\t%s\t%s\t%s\n", figure.c_str(), measured.c_str(), goal.c_str(), met);
}

inline const char* verdict(bool ok) { return ok ? "yes" : "NO"; }

// "--name=value" options: true, with the value, when arg is the option called name ("--name=").
inline bool option(std::string_view arg, std::string_view name, std::string& value) {
    if (arg.substr(0, name.size()) != name) return false;
    value = std::string(arg.substr(name.size()));
    return true;
}

}  // namespace bench
