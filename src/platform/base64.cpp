/*
 * Packs bytes into four-character groups and unpacks them again through a 32-bit integer. The
 * encoder handles a whole group at a time, while the decoder takes single characters and gives out
 * a byte as soon as eight bits have gathered. Both rest on one alphabet: the encoder indexes it,
 * and the decoder looks up a reverse table built from it.
 */
#include "platform/base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orb {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr std::string_view kWhitespace = " \t\r\n\v\f";
constexpr std::size_t kBytesPerGroup = 3;
constexpr std::size_t kCharsPerGroup = 4;
constexpr std::size_t kBitsPerChar = 6;
constexpr std::uint32_t kCharMask = 0x3F;
constexpr std::uint32_t kByteMask = 0xFF;
constexpr int kNotInAlphabet = -1;

// Starts from "not in alphabet" everywhere, because a zero entry would read as the valid digit
// 'A'.
constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    for (int& entry : table) entry = kNotInAlphabet;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

std::string_view trimWhitespace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

// Number of '=' at the end of the text: 0, 1 or 2 are the only ones an encoder writes.
std::size_t countPadding(std::string_view text) {
    std::size_t pads = 0;
    while (pads < text.size() && text[text.size() - 1 - pads] == kPad) ++pads;
    return pads;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + kBytesPerGroup - 1) / kBytesPerGroup * kCharsPerGroup);
    for (std::size_t i = 0; i < bytes.size(); i += kBytesPerGroup) {
        const std::size_t count = std::min(kBytesPerGroup, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < kBytesPerGroup; ++k) {
            // Without the unsigned cast a byte above 0x7F could sign-extend and overwrite the
            // bytes already in the group.
            const std::uint32_t byte = k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u;
            group = (group << 8) | byte;
        }
        // Three bytes give four characters; a short final group gives count + 1 and padding.
        for (std::size_t k = 0; k < kCharsPerGroup; ++k) {
            const std::size_t shift = (kCharsPerGroup - 1 - k) * kBitsPerChar;
            out += k <= count ? kAlphabet[(group >> shift) & kCharMask] : kPad;
        }
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    text = trimWhitespace(text);
    // Empty text passes this test and decodes to an empty string, not nullopt.
    if (text.size() % kCharsPerGroup != 0) return std::nullopt;
    const std::size_t pads = countPadding(text);
    if (pads > 2) return std::nullopt;
    const std::string_view body = text.substr(0, text.size() - pads);

    std::string out;
    out.reserve(body.size() / kCharsPerGroup * kBytesPerGroup + kBytesPerGroup);
    std::uint32_t bits = 0;
    std::size_t bitCount = 0;
    for (const char c : body) {
        const int value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet) return std::nullopt;  // also catches '=' inside the body
        // Bits already given out are not cleared; they shift off the top, and only the low
        // bitCount bits still count.
        bits = (bits << kBitsPerChar) | static_cast<std::uint32_t>(value);
        bitCount += kBitsPerChar;
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>((bits >> bitCount) & kByteMask);
        }
    }
    // What is left over must be the zero filler the encoder adds before its padding.
    const std::uint32_t leftover = bits & ((1u << bitCount) - 1u);
    if (leftover != 0) return std::nullopt;
    return out;
}

}  // namespace orb
