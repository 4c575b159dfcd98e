// Build step: writes the table of the shipped room files' digests that the game checks its
// loaded layouts against (game/core/room_digests.cpp includes it).
// Usage: room_digests OUT.inc ROOMFILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/content_digest.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: room_digests OUT.inc ROOMFILE...\n");
        return 2;
    }
    std::ostringstream out;
    out << "// Generated at build time from data/rooms by tools/room_digests.cpp: do not edit.\n";
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "room_digests: cannot read '%s'\n", argv[i]);
            return 1;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        char digest[32];
        std::snprintf(digest, sizeof digest, "0x%016llxull", static_cast<unsigned long long>(orb::contentDigest(text)));
        out << "{\"" << std::filesystem::path(argv[i]).stem().string() << "\", " << digest << "},\n";
    }
    const std::string table = out.str();
    // Rewritten only when it changed, so an unchanged table rebuilds nothing.
    std::ifstream old(argv[1], std::ios::binary);
    if (old && std::string{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()} == table) return 0;
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc) << table;
    return 0;
}
