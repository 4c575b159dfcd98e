#pragma once
// The table of every image the game names, looked up by name or by image number.
#include <map>
#include <memory>
#include <string>

#include "engine/image.hpp"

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
    template <class F> void forEach(F&& f) const {
        for (const auto& [name, img] : images_) f(*img);
    }

private:
    std::map<std::string, std::unique_ptr<Image>> images_;
    std::map<int, std::string> numbers_;
};

}  // namespace orb
