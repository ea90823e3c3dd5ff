// Loading pictures by path with image variants ("x.png" from "x@2x.png" when that variant is
// active and exists) and a raster cache that never serves a file rewritten since it was read.
// Decoding ahead, new images are decoded on worker threads of the service and their pixels
// taken on the event thread by the frame that first draws them (see Image's pending picture).
// Pictures are saved in the background (saves()); a file whose save still waits is read from the
// bytes it will hold, one whose removal waits is missing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/file_saves.hpp"
#include "engine/raster.hpp"
#include "engine/screen.hpp"

namespace engine {

namespace detail {
class DecodeJob;
class DecodePool;
}  // namespace detail

// Keeps a picture decoded ahead in memory while it is held (see Assets::hold_picture).
using PictureHold = std::shared_ptr<const void>;

class Assets {
  public:
    Assets(const Screen& screen, std::string resource_dir, std::string temp_dir,
           bool decode_ahead = false, bool save_in_background = true);
    ~Assets();
    Assets(Assets&&) noexcept;
    Assets& operator=(Assets&&) = delete;

    const std::string& resource_dir() const { return resource_dir_; }
    const std::string& temp_dir() const { return temp_dir_; }
    // Console line for failures (missing or corrupt file); set by the runtime.
    std::function<void(const std::string&)> on_log;

    enum class Dir { resource, temp };
    std::string full_path(const std::string& relative, Dir dir) const;

    // Raster of a picture file, its variant chosen by the screen; null with a log line when
    // missing or corrupt.
    std::shared_ptr<const Raster> load_raster(const std::string& relative, Dir dir = Dir::resource);
    // A new image shown at width x height content units; null when the file cannot be read. A
    // file at least twice that size on the device is decoded reduced (see DecodeFit). Decoding
    // ahead, a file that exists gives an image at once and its pixels follow (none, with a log
    // line, when it turns out not to be a picture).
    std::unique_ptr<Image> new_image(const std::string& relative, double width, double height,
                                     Dir dir = Dir::resource);
    // Decoding ahead, starts decoding the picture as new_image would show it at width x height
    // and keeps it while the hold lives, so that an image made of it later is ready at once: a
    // picture a scene is about to show. Empty when each picture is decoded where it is asked for.
    [[nodiscard]] PictureHold hold_picture(const std::string& relative, double width, double height,
                                           Dir dir = Dir::resource);
    // Hands `image` to `then` on the event thread once it can be drawn without waiting for its
    // decode: at once when it can, else at the first frame after (poll()). A picture that takes
    // the place of one on screen is so put in only when ready, the old one shown meanwhile.
    using WhenReady = std::function<void(std::unique_ptr<Image>)>;
    void when_ready(std::unique_ptr<Image> image, WhenReady then);
    // Hands over every image still waiting now, in the order asked, their decodes finished here
    // when need be: for whatever must see the tree as the taps asked for it (a capture, the
    // driver's next step).
    void finish_when_ready();

    // A mask from exactly that file (no variant lookup: the caller picks the variant). One held
    // ahead (hold_mask) is taken from that decode, waited for if it is still under way.
    std::optional<Mask> new_mask(const std::string& relative, Dir dir = Dir::resource);
    // Decoding ahead, starts decoding the mask file as new_mask reads it (its own pixels, neither
    // reduced nor resized) and keeps it while the hold lives. Empty when each picture is decoded
    // where it is asked for.
    [[nodiscard]] PictureHold hold_mask(const std::string& relative, Dir dir = Dir::resource);

    // Bytes of the decoded pictures and masks still in use.
    size_t held_bytes() const;
    // Saves and removals of files, in the background and in order.
    FileSaves& saves() { return *saves_; }

    // Event thread, every frame: settles the decodes that finished and logs those that failed,
    // hands over the images that became ready and calls the completions of the saves done.
    void poll();

  private:
    struct Cache;
    struct Found {
        Pixels pixels;
        std::shared_ptr<detail::DecodeJob> pending;  // decoding ahead: the pixels to come
    };
    std::shared_ptr<const Raster> read_file(const std::string& path, const char* what,
                                            DecodeFit fit);
    // The picture decoded on a worker, with its copy for being shown at width x height device
    // pixels; shared with the images of it at that size, or started anew.
    Found decode_ahead(const std::string& path, DecodeFit fit, double width, double height);
    // What keeps a decode ahead in memory: its job while under way, else its pixels.
    static PictureHold hold_of(Found found);
    // Whether a decode ahead of the mask file at `path` is held or still in use.
    bool mask_held(const std::string& path) const;
    // A file whose jobs still wait, decoded as they will leave it.
    std::shared_ptr<const Raster> read_waiting(const FileSaves::Pending& waiting,
                                               const std::string& path, const char* what,
                                               DecodeFit fit);
    Found decode_ahead_waiting(const FileSaves::Pending& waiting, const std::string& path,
                               DecodeFit fit, double width, double height);
    // The variant's path when that file exists, else the plain path.
    std::string variant_path(const std::string& relative, Dir dir) const;
    const Screen& screen_;
    std::string resource_dir_, temp_dir_;
    const bool decode_ahead_;
    std::shared_ptr<Cache> cache_;
    std::vector<std::weak_ptr<detail::DecodeJob>> decoding_;
    struct Waiting {
        std::unique_ptr<Image> image;
        WhenReady then;
    };
    std::vector<Waiting> waiting_;  // for when_ready, in the order asked
    std::unique_ptr<FileSaves> saves_;
    std::unique_ptr<detail::DecodePool> decoders_;  // joined first
};

}  // namespace engine
