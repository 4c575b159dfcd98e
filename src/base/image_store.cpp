#include "base/image_store.hpp"

namespace orb {

void ImageFrame::computeMaskBounds() {
    maskLeft = width;
    maskTop = height;
    maskRight = 0;
    maskBottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixelA(at(x, y)) == 0) continue;
            if (x < maskLeft) maskLeft = x;
            if (y < maskTop) maskTop = y;
            if (x + 1 > maskRight) maskRight = x + 1;
            if (y + 1 > maskBottom) maskBottom = y + 1;
        }
    }
    if (maskRight <= maskLeft) maskLeft = maskTop = maskRight = maskBottom = 0;
}

const Image* ImageStore::add(Image image) {
    for (auto& f : image.frames) f.computeMaskBounds();
    std::string name = image.name;
    auto& slot = images_[name];
    if (slot) {
        for (const auto& f : slot->frames) serials_.erase(&f);
        *slot = std::move(image);
    } else {
        slot = std::make_unique<Image>(std::move(image));
    }
    for (const auto& f : slot->frames) serials_[&f] = nextSerial_++;
    return slot.get();
}

const Image* ImageStore::find(const std::string& name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : it->second.get();
}

void ImageStore::setNumber(int number, const std::string& name) { numbers_[number] = name; }

const Image* ImageStore::byNumber(int number) const {
    auto it = numbers_.find(number);
    return it == numbers_.end() ? nullptr : find(it->second);
}

}  // namespace orb
