/*
 * Keeps images by name, either stored or as a maker that paints on first look-up. Adding and
 * painting both end in store(), which measures the contact masks and numbers the frames. A look-up
 * by number goes through the name to find(), which calls make() for a waiting image. A store that
 * shares another asks that one to paint first.
 */
#include "base/image_store.hpp"

#include "base/fatal.hpp"

namespace orb {

void ImageFrame::computeMaskBounds() {
    // Starts inside out, so the first solid pixel sets every bound and a fully transparent frame
    // is still inverted at the end.
    maskLeft = width;
    maskTop = height;
    maskRight = 0;
    maskBottom = 0;
    // Per row only the first and the last solid pixel matter: scan in from both ends, and
    // only the part of the row the bounds found so far do not already cover.
    for (int y = 0; y < height; ++y) {
        const Pixel* row = pixels.data() + std::size_t(y) * std::size_t(width);
        int first = 0;
        while (first < width && pixelA(row[first]) == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (last > first && last >= maskRight && pixelA(row[last]) == 0) --last;
        if (first < maskLeft) maskLeft = first;
        // Right and bottom are exclusive: solid columns 2 to 5 give maskLeft 2 and maskRight 6.
        if (last + 1 > maskRight) maskRight = last + 1;
        if (y < maskTop) maskTop = y;
        maskBottom = y + 1;
    }
    if (maskRight <= maskLeft) maskLeft = maskTop = maskRight = maskBottom = 0;
}

const Image* ImageStore::add(Image image) {
    waiting_.erase(image.name);  // replaced before it was ever painted
    return store(std::move(image));
}

const Image* ImageStore::store(Image image) const {
    for (auto& f : image.frames) f.computeMaskBounds();
    std::string name = image.name;
    auto& slot = images_[name];
    if (slot) {
        // Serials are keyed by frame address, so the old ones go before the assignment below
        // releases those frames. The Image object itself stays, which keeps its handle valid.
        for (const auto& f : slot->frames) serials_.erase(&f);
        const std::uint64_t revision = slot->revision + 1;
        *slot = std::move(image);
        slot->revision = revision;
    } else {
        slot = std::make_shared<Image>(std::move(image));
    }
    for (const auto& f : slot->frames) serials_[&f] = nextSerial_++;
    return slot.get();
}

void ImageStore::addLater(std::string name, Maker make) {
    // find() looks among stored images first, so one left here would hide the new maker.
    if (auto it = images_.find(name); it != images_.end()) {
        for (const auto& f : it->second->frames) serials_.erase(&f);
        images_.erase(it);
    }
    waiting_[std::move(name)] = std::move(make);
}

const Image* ImageStore::make(const std::string& name) const {
    auto it = waiting_.find(name);
    // `name` must be waiting, as the iterator is not checked. The entry is gone before the maker
    // runs, so a maker that looks up its own name gets null instead of recursing.
    Maker maker = std::move(it->second);
    waiting_.erase(it);
    if (source_) {
        // Painted once, by the store this one shares: both then hold the same image.
        source_->find(name);
        if (auto s = source_->images_.find(name); s != source_->images_.end()) {
            images_[name] = s->second;
            for (const auto& f : s->second->frames) serials_[&f] = source_->serialOf(f);
            return s->second.get();
        }
    }
    // Reached without a source, or when the source has no image of that name.
    Image image = maker();
    if (image.name != name) internalError("image '" + name + "' was painted as '" + image.name + "'");
    return store(std::move(image));
}

void ImageStore::makeAll() const {
    while (!waiting_.empty()) make(std::string(waiting_.begin()->first));  // a copy: make() erases the key
}

void ImageStore::shareFrom(const ImageStore& other) {
    images_ = other.images_;
    waiting_ = other.waiting_;
    numbers_ = other.numbers_;
    serials_ = other.serials_;
    nextSerial_ = other.nextSerial_;
    source_ = &other;
}

const Image* ImageStore::find(const std::string& name) const {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second.get();
    return waiting_.count(name) ? make(name) : nullptr;
}

// The name is not checked here, so a number may be set before its image is added.
void ImageStore::setNumber(int number, const std::string& name) { numbers_[number] = name; }

const Image* ImageStore::byNumber(int number) const {
    auto it = numbers_.find(number);
    return it == numbers_.end() ? nullptr : find(it->second);
}

}  // namespace orb
