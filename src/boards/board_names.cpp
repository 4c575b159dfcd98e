#include "boards/board_names.hpp"

namespace orb::boards {

namespace {

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

std::string nameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameLength) return "the name is longer than " + std::to_string(kMaxNameLength) + " characters";
    for (char c : name)
        if (!nameCharacter(c)) return "a name has only letters A-Z, digits, spaces and _ - .";
    if (name.front() == ' ' || name.back() == ' ') return "a name neither starts nor ends with a space";
    if (name.find("  ") != std::string::npos) return "a name has no two spaces side by side";
    return "";
}

std::string secretProblem(const std::string& secret) {
    if (secret.size() < kMinSecretLength || secret.size() > kMaxSecretLength)
        return "the secret is " + std::to_string(kMinSecretLength) + " to " + std::to_string(kMaxSecretLength) +
               " characters";
    for (char c : secret)
        if (c < 0x21 || c > 0x7e) return "the secret has printable ASCII characters only";
    return "";
}

}  // namespace orb::boards
