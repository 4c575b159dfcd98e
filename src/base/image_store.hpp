#pragma once
// The table of every image the game names, looked up by name or by image number.
// Stored images never change; replacing one under the same name gives its frames new serials.
// An image can also wait unpainted until its name is first looked up.
// A second game in the same process (the ghost's hidden run) shares the images of the first
// instead of making them again (`shareFrom`); a replacement is then seen by both, and an image
// still waiting is painted once, by the first store, when either looks it up.
#include <cstdint>
#include <functional>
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
    // Takes every image, number and serial of `other`, sharing the images themselves; `other`
    // must outlive this store.
    void shareFrom(const ImageStore& other);
    // Registers an image that is painted the first time its name is looked up: pictures that
    // only some screens draw, so start-up pays only for what the first rooms need. `make`
    // must return an image named `name`.
    using Maker = std::function<Image()>;
    void addLater(std::string name, Maker make);
    // Paints every waiting image now (listings, and runs that should not pay for it later).
    void makeAll() const;
    bool waiting(const std::string& name) const { return waiting_.count(name) != 0; }
    const Image* find(const std::string& name) const;
    // Image numbers: settings files store ships and pointers by number (73 is the default ship).
    void setNumber(int number, const std::string& name);
    const Image* byNumber(int number) const;
    // Whether an image of that name is stored or waits, without painting it.
    bool has(const std::string& name) const { return images_.count(name) != 0 || waiting(name); }
    std::size_t size() const {
        makeAll();
        return images_.size();
    }
    // A number unique to a stored frame for the store's life, 0 for a frame the store does not hold.
    // The canvas keys what it prepares for drawing (tinted copies, opaque runs) by it.
    std::uint64_t serialOf(const ImageFrame& frame) const {
        auto it = serials_.find(&frame);
        return it == serials_.end() ? 0 : it->second;
    }
    template <class F> void forEach(F&& f) const {
        makeAll();
        for (const auto& [name, img] : images_) f(*img);
    }

private:
    const Image* make(const std::string& name) const;
    const Image* store(Image image) const;
    // Painting a waiting image changes what the store holds but not what a look-up answers,
    // so look-ups stay const and what they may fill in is mutable.
    mutable std::map<std::string, std::shared_ptr<Image>> images_;
    const ImageStore* source_ = nullptr;  // the store this one shares, which paints for both
    mutable std::unordered_map<std::string, Maker> waiting_;

    std::map<int, std::string> numbers_;
    mutable std::unordered_map<const ImageFrame*, std::uint64_t> serials_;
    mutable std::uint64_t nextSerial_ = 1;
};

}  // namespace orb
