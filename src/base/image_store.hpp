#pragma once
// The table of every image the game names, looked up by name or by image number.
// Stored images never change; replacing one under the same name gives its frames new serials.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/image.hpp"

namespace orb {

class ImageStore {
public:
    // Adds (or replaces) an image; returns its stable handle.
    const Image* add(Image image);
    const Image* find(const std::string& name) const;
    // Image numbers: settings files store ships and pointers by number (73 is the default ship).
    void setNumber(int number, const std::string& name);
    const Image* byNumber(int number) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::size_t size() const { return images_.size(); }
    // A number unique to a stored frame for the store's life, 0 for a frame the store does not hold.
    // The canvas keys what it prepares for drawing (tinted copies, opaque runs) by it.
    std::uint64_t serialOf(const ImageFrame& frame) const {
        auto it = serials_.find(&frame);
        return it == serials_.end() ? 0 : it->second;
    }
    template <class F> void forEach(F&& f) const {
        for (const auto& [name, img] : images_) f(*img);
    }

private:
    std::map<std::string, std::unique_ptr<Image>> images_;
    std::map<int, std::string> numbers_;
    std::unordered_map<const ImageFrame*, std::uint64_t> serials_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace orb
