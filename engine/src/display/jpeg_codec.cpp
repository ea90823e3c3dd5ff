#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "codecs.hpp"

namespace engine::detail {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

DecodeResult decode_jpeg(const void* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return {nullptr, SDL_GetError()};
    SdlSurface loaded(IMG_LoadTyped_RW(rw, 1, "JPG"));
    if (!loaded)
        return {nullptr, std::string("corrupt JPEG: ") + IMG_GetError()};
    SdlSurface argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        return {nullptr, SDL_GetError()};
    auto raster = std::make_shared<Raster>(argb->w, argb->h);
    SDL_LockSurface(argb.get());
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch);
        uint32_t* out = raster->data() + size_t(y) * raster->width();
        for (int x = 0; x < argb->w; ++x)
            out[x] = row[x] | 0xff000000u;
    }
    SDL_UnlockSurface(argb.get());
    return {std::move(raster), {}};
}

bool encode_jpeg_file(const Raster& raster, const std::string& path, int quality) {
    if (raster.width() <= 0 || raster.height() <= 0)
        return false;
    SdlSurface rgb(SDL_CreateRGBSurfaceWithFormat(0, raster.width(), raster.height(), 24,
                                                  SDL_PIXELFORMAT_RGB24));
    if (!rgb)
        return false;
    SDL_LockSurface(rgb.get());
    // JPEG has no alpha: transparent parts come out white.
    for (int y = 0; y < raster.height(); ++y) {
        uint8_t* row = static_cast<uint8_t*>(rgb->pixels) + size_t(y) * rgb->pitch;
        for (int x = 0; x < raster.width(); ++x) {
            const uint32_t p = raster.pixel(x, y);
            const uint32_t white = 255 - (p >> 24);
            row[3 * x] = uint8_t(((p >> 16) & 0xff) + white);
            row[3 * x + 1] = uint8_t(((p >> 8) & 0xff) + white);
            row[3 * x + 2] = uint8_t((p & 0xff) + white);
        }
    }
    SDL_UnlockSurface(rgb.get());
    return write_atomically(path, [&](const std::string& temp) {
        return IMG_SaveJPG(rgb.get(), temp.c_str(), quality) == 0;
    });
}

}  // namespace engine::detail
