/*
 * Fetches the player's secret from its file, or makes one when the file is missing. A new secret
 * is written and then read back, and what the disk holds wins over what was just made. A file that
 * exists but is unreadable, too large or malformed is reported through `why` and never replaced.
 */
#include "platform/board_secret.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/atomic_file.hpp"

namespace orb {

namespace {

constexpr std::size_t kSecretBytes = 32;  // 256 bits, written as 64 hex digits
constexpr std::size_t kMaxSecretFileBytes = 1024;

std::optional<std::string> freshSecret() {
    std::array<unsigned char, kSecretBytes> bytes{};
    // The kernel's random source (getrandom underneath), at most 256 bytes a call.
    if (::getentropy(bytes.data(), bytes.size()) != 0) return std::nullopt;
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // High half first, then low: the byte 0x3F adds '3' and 'f'.
    for (unsigned char b : bytes) out += kHex[b >> 4], out += kHex[b & 15];
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Wider than what freshSecret makes, so printable ASCII text of 16 to 256 characters is accepted
// as well as our 64 hex digits.
bool looksLikeSecret(const std::string& s) {
    return s.size() >= 16 && s.size() <= 256 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

std::optional<std::string> boardSecret(const std::string& saveDir, std::string& why) {
    if (saveDir.empty()) return why = "no saved-data folder", std::nullopt;
    const std::string path = saveDir + "/" + kBoardSecretFile;
    const FileRead read = readFile(path, kMaxSecretFileBytes);
    if (read.status == ReadStatus::Ok) {
        std::string secret = trimmed(read.content);
        if (looksLikeSecret(secret)) return secret;
        return why = std::string("the file ") + kBoardSecretFile + " holds no usable secret", std::nullopt;
    }
    // Only a missing file may lead to a new secret; writing over one that merely failed to read
    // could lose the name it claims.
    if (read.status != ReadStatus::Missing)
        return why = std::string("the file ") + kBoardSecretFile + " cannot be read", std::nullopt;
    const std::optional<std::string> secret = freshSecret();
    if (!secret) return why = "no random numbers for a secret", std::nullopt;
    if (!makeDirectories(saveDir) || !writeFileAtomically(path, *secret + "\n", FileAccess::ownerOnly))
        return why = std::string("the file ") + kBoardSecretFile + " cannot be written", std::nullopt;
    // Another copy of the game may have made its own at the same moment: the one on disk counts.
    const FileRead again = readFile(path, kMaxSecretFileBytes);
    if (again.status == ReadStatus::Ok && looksLikeSecret(trimmed(again.content))) return trimmed(again.content);
    // Reached when the read-back fails or finds no usable secret; the write itself succeeded, so
    // the new one is used.
    return secret;
}

}  // namespace orb
