#include "boards/board_store.hpp"

#include <sodium.h>

namespace orb::boards {

namespace {

// How often a run's insert is tried again when its name changes hands in between (a claim
// by a concurrent upload): once is the usual most.
constexpr int kInsertAttempts = 3;

}  // namespace

std::string hashSecret(const std::string& secret) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return "";
    return out;
}

bool secretMatches(const std::string& hash, const std::string& secret) {
    return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

bool isPostgresTarget(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::string redactedTarget(const std::string& target) {
    if (!isPostgresTarget(target)) return target;
    std::string out = target;
    // postgresql://user:password@host/...: the password is between the user's ':' and the '@'.
    const auto start = out.find("://") + 3;
    const auto end = out.find_first_of("/?", start);
    const auto at = out.rfind('@', end == std::string::npos ? out.size() : end);
    if (at != std::string::npos && at >= start) {
        const auto colon = out.find(':', start);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=secret&...
    for (auto p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        if (p == 0 || (out[p - 1] != '?' && out[p - 1] != '&')) continue;
        const auto valueEnd = out.find('&', p);
        out.replace(p + 9, (valueEnd == std::string::npos ? out.size() : valueEnd) - p - 9, "***");
    }
    return out;
}

std::unique_ptr<BoardStore> BoardStore::open(const std::string& target, std::string& error) {
    if (sodium_init() < 0) return error = "cannot start libsodium", nullptr;
    if (isPostgresTarget(target)) return openPostgresStore(target, error);
    return openSqliteStore(target, error);
}

SecretCheck BoardStore::checkSecret(const std::string& name, const std::string& secret) {
    SecretCheck check;
    const std::optional<std::string> hash = secretHash(name, check.failed);
    if (check.failed) return check;
    check.fits = !hash || secretMatches(*hash, secret);
    if (hash && check.fits) check.hash = *hash;
    return check;
}

StoreResult BoardStore::store(const NewRun& run, const SecretCheck& checked) {
    StoreResult result;
    std::string expected = checked.hash;
    for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
        // The slow hash is made outside any transaction, so other uploads are not held up by it.
        std::string newHash;
        if (expected.empty() && (newHash = hashSecret(run.secret)).empty())
            return result.error = "cannot hash the secret", result;
        const InsertResult inserted = insertRun(run, expected, newHash);
        if (inserted.kind == InsertResult::stored) {
            result.outcome = StoreOutcome::stored;
            result.id = inserted.id;
            result.rank = inserted.rank;
            return result;
        }
        if (inserted.kind == InsertResult::failed) return result.error = inserted.error, result;
        // The name changed hands in between: the claim that got there first holds.
        if (!inserted.hash.empty() && !secretMatches(inserted.hash, run.secret))
            return result.outcome = StoreOutcome::wrongSecret, result;
        expected = inserted.hash;
    }
    return result.error = "the name's claim kept changing", result;
}

}  // namespace orb::boards
