#pragma once
// The texts a screen drew, read through the canvas's text watcher: only the fill passes
// (white) of outlined text, so each line shows once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.hpp"

namespace orb::test {

struct DrawnText {
    double x, y;
    std::string text;
};

class TextLog {
public:
    explicit TextLog(Canvas& canvas) : canvas_(canvas) {
        canvas_.watchText([this](double x, double y, std::uint32_t colour, std::string_view text) {
            if (colour == 0xFFFFFF) lines_.push_back({x, y, std::string(text)});
        });
    }
    ~TextLog() { canvas_.watchText(nullptr); }
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;
    void clear() { lines_.clear(); }
    const std::vector<DrawnText>& lines() const { return lines_; }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines_) out.push_back(l.text);
        return out;
    }

private:
    Canvas& canvas_;
    std::vector<DrawnText> lines_;
};

}  // namespace orb::test
