#pragma once
// Per-address limits: each address has a bucket of `burst` requests that refills at `perSecond`;
// a request finding its bucket empty is refused (429) instead of served.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <iterator>
#include <unordered_map>

namespace orb::boards {

class RateLimit {
public:
    RateLimit(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    // Takes one request from the address's bucket: false when it is empty.
    bool take(const std::string& address) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex_);
        if (buckets_.size() > kMaxAddresses) forgetFull(now);
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
        Bucket& b = it->second;
        if (!fresh) refill(b, now);
        if (b.tokens < 1) return false;
        b.tokens -= 1;
        return true;
    }

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    // Bounds the table an address-hopping client could grow.
    static constexpr std::size_t kMaxAddresses = 100'000;

    void refill(Bucket& b, std::chrono::steady_clock::time_point now) const {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
        b.at = now;
    }
    // Drops the addresses whose buckets are full again: they are as good as new.
    void forgetFull(std::chrono::steady_clock::time_point now) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            refill(it->second, now);
            it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
        }
        if (buckets_.size() > kMaxAddresses) buckets_.clear();
    }

    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace orb::boards
