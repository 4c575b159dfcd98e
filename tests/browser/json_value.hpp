#pragma once
// Just enough JSON for talking to chromedriver: a parsed value tree, and text quoting for
// the requests we write by hand.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orb::browser {

struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    // The member named `name`, or a null value.
    const Json& operator[](std::string_view name) const;
    bool isNull() const { return type == Type::Null; }
};

// Parses one JSON text; false (and `error` says where) when it is not one.
bool parseJson(std::string_view text, Json& out, std::string& error);

// `s` as a JSON string literal, quotes included.
std::string jsonQuote(std::string_view s);

}  // namespace orb::browser
