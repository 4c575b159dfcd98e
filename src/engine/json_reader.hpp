#pragma once
// A small JSON reader for answers from outside (an online board): the whole text into a tree,
// with bounds on depth and length so no text can make it recurse or grow without end.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

struct JsonValue {
    enum class Type { null, boolean, number, text, array, object };
    Type type = Type::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;                            // an array's
    std::map<std::string, JsonValue, std::less<>> members;   // an object's (a repeated key: the last)

    // The member `key` of an object, or null when this is no object or has none.
    const JsonValue* member(std::string_view key) const;
    // The member as text or as a number, when it is one.
    std::optional<std::string> textOf(std::string_view key) const;
    std::optional<double> numberOf(std::string_view key) const;
};

constexpr std::size_t kJsonMaxDepth = 16;
constexpr std::size_t kJsonMaxBytes = std::size_t{1} << 20;

// The value the text holds, or nullopt when it is not JSON (or goes past the bounds).
std::optional<JsonValue> parseJson(std::string_view text);

}  // namespace orb
