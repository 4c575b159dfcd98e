#pragma once
// What the game asks of the machine beyond input: sound, the window, the store (Steam) and
// console (Switch) services, and a clock. Each has a version for the SDL backend and one for
// headless runs; the store and console have do-nothing and recording versions.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/screen.hpp"
#include "platform/window_fit.hpp"

namespace orb {

struct PlayingSound {
    int sound;
    double gain;
    bool loop;
};

class AudioService {
public:
    virtual ~AudioService() = default;
    virtual void play(int sound, bool loop) = 0;
    virtual void stop(int sound) = 0;
    virtual bool isPlaying(int sound) const = 0;
    virtual void setGain(int sound, double gain) = 0;
    virtual void fadeGain(int sound, double gain, double ms) = 0;
    virtual std::vector<PlayingSound> playing() const = 0;
    // Headless runs move sound time on by one frame of the given rate.
    virtual void advanceFrame(double fps) { (void)fps; }
};

class WindowService {
public:
    virtual ~WindowService() = default;
    // The window's whole-number scale, kept within 1 and the largest scale that fits.
    virtual void setScale(int scale) { scale_ = std::clamp(scale, kMinWindowScale, largestScale()); }
    // The largest whole scale whose window fits the usable area of the display (without its
    // panels and the window's frame), at least 1 and at most 8. A headless run has no display:
    // every scale fits unless a usable area is given.
    virtual int largestScale() const {
        return fittingWindowScale(kMaxWindowScale, kScreenWidth, kScreenHeight, usableWidth_, usableHeight_);
    }
    void setUsableArea(int width, int height) { usableWidth_ = width, usableHeight_ = height; }
    virtual void setFullscreen(bool on) { fullscreen_ = on; }
    virtual void centre() { ++centred_; }
    // Whether frames may wait for the display's vertical blank (the window decides whether
    // the display offers a fitting one).
    virtual void setVsync(bool on) { vsync_ = on; }
    bool vsync() const { return vsync_; }
    // The player chose to end the program: the windowed loop ends after this frame, a
    // headless run stops there and its dump says so.
    void requestQuit() { quit_ = true; }
    // The scale the window is at (in full screen: the one it returns to).
    int scale() const { return scale_; }
    bool fullscreen() const { return fullscreen_; }
    int timesCentred() const { return centred_; }
    bool quitRequested() const { return quit_; }

private:
    int scale_ = 0;
    int usableWidth_ = 0, usableHeight_ = 0;  // 0: no limit
    bool fullscreen_ = false;
    int centred_ = 0;
    bool quit_ = false;
    bool vsync_ = true;
};

// One call made to the store or console service, for state dumps.
struct ServiceCall {
    std::string call;
    std::vector<std::pair<std::string, std::string>> textArgs;
    std::vector<std::pair<std::string, double>> numberArgs;
};

class StoreService {
public:
    virtual ~StoreService() = default;
    virtual bool isRunning() const { return false; }
    virtual void setAchievement(const std::string& name) { (void)name; }
    virtual void resetAllStats() {}
    virtual void findOrCreateLeaderboard(const std::string& name, int sort, int display) {
        (void)name, (void)sort, (void)display;
    }
    virtual void uploadScore(const std::string& board, double score) { (void)board, (void)score; }
    virtual void openOverlay(const std::string& url) { (void)url; }
    virtual bool screenshotRequested() { return false; }
    virtual void screenshot(const std::string& file, int width, int height) { (void)file, (void)width, (void)height; }
    virtual const std::vector<ServiceCall>* calls() const { return nullptr; }
};

// Reports that it is running and writes down every call, in order.
class RecordingStore : public StoreService {
public:
    bool isRunning() const override { return true; }
    void setAchievement(const std::string& name) override { record("setAchievement", {{"name", name}}); }
    void resetAllStats() override { record("resetAllStats", {}); }
    void findOrCreateLeaderboard(const std::string& name, int sort, int display) override {
        record("findOrCreateLeaderboard", {{"name", name}}, {{"sort", sort}, {"display", display}});
    }
    void uploadScore(const std::string& board, double score) override {
        record("uploadScore", {{"board", board}}, {{"score", score}});
    }
    void openOverlay(const std::string& url) override { record("openOverlay", {{"url", url}}); }
    bool screenshotRequested() override {
        bool r = screenshotPending_;
        screenshotPending_ = false;
        return r;
    }
    void screenshot(const std::string& file, int width, int height) override {
        record("screenshot", {{"file", file}}, {{"width", width}, {"height", height}});
    }
    const std::vector<ServiceCall>* calls() const override { return &calls_; }
    // Tests ask for a screenshot as the player's store overlay key would.
    void requestScreenshot() { screenshotPending_ = true; }

private:
    void record(std::string call, std::vector<std::pair<std::string, std::string>> t,
                std::vector<std::pair<std::string, double>> n = {}) {
        calls_.push_back({std::move(call), std::move(t), std::move(n)});
    }
    std::vector<ServiceCall> calls_;
    bool screenshotPending_ = false;
};

class ConsoleService {
public:
    virtual ~ConsoleService() = default;
    virtual void commitSaveData() {}
    virtual void openPreselectedUser() {}
    virtual void applyControllerDefaults() {}
    virtual const std::vector<ServiceCall>* calls() const { return nullptr; }
};

class RecordingConsole : public ConsoleService {
public:
    void commitSaveData() override { calls_.push_back({"commitSaveData", {}, {}}); }
    void openPreselectedUser() override { calls_.push_back({"openPreselectedUser", {}, {}}); }
    void applyControllerDefaults() override { calls_.push_back({"applyControllerDefaults", {}, {}}); }
    const std::vector<ServiceCall>* calls() const override { return &calls_; }

private:
    std::vector<ServiceCall> calls_;
};

}  // namespace orb
