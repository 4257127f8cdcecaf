#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The debug log: plain lines to a file when one is given, otherwise discarded.
class Log {
public:
    Log() = default;
    // Opens FILE for writing; returns false when it cannot be opened.
    bool open(const std::string& path);
    bool enabled() const { return out_ != nullptr; }
    void line(std::string_view text);

    template <class... Parts>
    void write(const Parts&... parts) {
        if (!out_) return;
        std::string s;
        (append(s, parts), ...);
        line(s);
    }

private:
    static void append(std::string& s, std::string_view v) { s += v; }
    static void append(std::string& s, const char* v) { s += v; }
    static void append(std::string& s, const std::string& v) { s += v; }
    static void append(std::string& s, char c) { s += c; }
    static void append(std::string& s, bool b) { s += b ? "True" : "False"; }
    template <class N>
    static void append(std::string& s, N n) { s += std::to_string(n); }

    std::unique_ptr<std::ofstream> out_;
};

}  // namespace engine
