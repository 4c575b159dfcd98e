// The yardstick for the window's cost (docs/PERFORMANCE.md): the least a program can do to
// show a 384x216 picture at 4X with SDL's software renderer, the way a small game would:
// each frame one streaming-texture update, a clear, a scaled copy and a present, paced to 60
// frames a second by the timer. `--seconds N` ends it (default 30); it prints nothing.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    double seconds = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    constexpr int kW = 384, kH = 216, kScale = 4;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * kScale,
                                          kH * kScale, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
    if (!texture) return 1;
    std::vector<std::uint32_t> picture(std::size_t(kW) * kH);
    const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    Uint64 deadline = start;
    for (std::uint32_t frame = 0;; ++frame) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) return 0;
        for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | std::uint32_t(i + frame);
        SDL_UpdateTexture(texture, nullptr, picture.data(), kW * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        deadline += freq / 60;
        for (Uint64 now; (now = SDL_GetPerformanceCounter()) < deadline;)
            SDL_Delay(std::max<Uint32>(1, Uint32((deadline - now) * 1000 / freq)));
        if (double(SDL_GetPerformanceCounter() - start) / double(freq) >= seconds) break;
    }
    SDL_Quit();
    return 0;
}
