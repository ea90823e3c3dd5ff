#include "engine/assets.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <utility>

#include "codecs.hpp"
#include "decode_pool.hpp"

namespace engine {

namespace {

struct FileStamp {
    int64_t mtime_ns = 0;
    int64_t size = -1;
    uint64_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The picture a waiting save will write, as a decode of the file gives it: worked out from the
// saved picture when the decode would keep its size, else decoded from its bytes.
DecodeResult decode_waiting(const FileSaves::Pending& waiting, const std::string& path,
                            DecodeFit fit) {
    if (const auto& saved = waiting.raster();
        saved && saved->width() > 0 && saved->height() > 0 &&
        decode_factor(saved->width(), saved->height(), fit) == 1)
        return {detail::png_round_trip(*saved), {}, saved->width(), saved->height()};
    const auto png = waiting.png();
    if (!png)
        return {nullptr, path + ": the picture could not be encoded"};
    DecodeResult decoded = decode_image_memory(png->data(), png->size(), fit);
    if (!decoded.raster)
        decoded.error = path + ": " + decoded.error;
    return decoded;
}

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     int64_t(st.st_size), uint64_t(st.st_ino)};
}

// "dir/x.png" with suffix "@2x" -> "dir/x@2x.png".
std::string with_suffix(const std::string& path, const std::string& suffix) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

// Rasters are held weakly: a picture nobody shows any more is freed, and read again when needed.
// Each remembers the file's own size, since the raster may have been decoded reduced.
struct Assets::Cache {
    struct Entry {
        FileStamp stamp;
        std::weak_ptr<const Raster> raster;
        std::weak_ptr<const Raster> shown;  // decoding ahead: the copy for the shown size
        int file_width = 0, file_height = 0;
        // Decoding ahead: the decode under way.
        std::weak_ptr<detail::DecodeJob> pending;
        // Whether the raster holds at least the detail a decode for `fit` would give.
        bool serves(const Raster& raster, DecodeFit fit) const {
            const int k = decode_factor(file_width, file_height, fit);
            return raster.width() >= (file_width + k - 1) / k &&
                   raster.height() >= (file_height + k - 1) / k;
        }
    };
    std::unordered_map<std::string, Entry> entries;
    std::vector<std::string> failures;  // decodes that failed, for the next log lines
};

namespace {

// Device pixels of `units` content units, kept within what a picture may have.
int device_pixels(double units, double scale) {
    const double pixels = std::ceil(units * scale);
    if (!(pixels >= 1))
        return 0;
    return int(std::min(pixels, double(max_picture_side)));
}

// Decoders: enough to decode a scene's pictures side by side, one core left to the event thread.
int decoder_threads() {
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

}  // namespace

Assets::Assets(const Screen& screen, std::string resource_dir, std::string temp_dir,
               bool decode_ahead, bool save_in_background)
    : screen_(screen),
      resource_dir_(std::move(resource_dir)),
      temp_dir_(std::move(temp_dir)),
      decode_ahead_(decode_ahead),
      cache_(std::make_shared<Cache>()),
      saves_(std::make_unique<FileSaves>(save_in_background)),
      decoders_(std::make_unique<detail::DecodePool>(decoder_threads())) {}

Assets::~Assets() = default;
Assets::Assets(Assets&&) noexcept = default;

std::string Assets::full_path(const std::string& relative, Dir dir) const {
    const std::string& base = dir == Dir::resource ? resource_dir_ : temp_dir_;
    if (base.empty() || (!relative.empty() && relative.front() == '/'))
        return relative;
    return base.back() == '/' ? base + relative : base + "/" + relative;
}

// Serves the cached raster only while the file is unchanged since it was read, and only when it
// is at least as detailed as `fit` asks.
std::shared_ptr<const Raster> Assets::read_waiting(const FileSaves::Pending& waiting,
                                                   const std::string& path, const char* what,
                                                   DecodeFit fit) {
    if (waiting.removed()) {
        if (on_log)
            on_log(std::string("Missing ") + what + " file: " + path);
        return nullptr;
    }
    DecodeResult decoded = decode_waiting(waiting, path, fit);
    if (!decoded.raster && on_log)
        on_log(std::string("Unable to read ") + what + ": " + decoded.error);
    return decoded.raster;
}

std::shared_ptr<const Raster> Assets::read_file(const std::string& path, const char* what,
                                                DecodeFit fit) {
    if (const auto waiting = saves_->pending(path))
        return read_waiting(*waiting, path, what, fit);
    const auto stamp = stamp_of(path);
    if (!stamp) {
        if (on_log)
            on_log(std::string("Missing ") + what + " file: " + path);
        return nullptr;
    }
    auto& entry = cache_->entries[path];
    if (entry.stamp == *stamp)
        if (auto raster = entry.raster.lock(); raster && entry.serves(*raster, fit))
            return raster;
    DecodeResult decoded = decode_image_file(path, fit);
    if (!decoded.raster) {
        cache_->entries.erase(path);
        if (on_log)
            on_log(std::string("Unable to read ") + what + ": " + decoded.error);
        return nullptr;
    }
    entry = {*stamp, decoded.raster, {}, decoded.file_width, decoded.file_height, {}};
    return decoded.raster;
}

namespace {

// Pictures made for a shown size are kept apart from the file's own decodes.
std::string shown_key(const std::string& path, double width, double height) {
    return path + '\n' + std::to_string(width) + 'x' + std::to_string(height);
}

}  // namespace

// Decoding ahead: the picture made for its shown size, or its decode under way, started anew
// when the file changed.
Assets::Found Assets::decode_ahead(const std::string& path, DecodeFit fit, double width,
                                   double height) {
    if (const auto waiting = saves_->pending(path))
        return decode_ahead_waiting(*waiting, path, fit, width, height);
    const auto stamp = stamp_of(path);
    if (!stamp) {
        if (on_log)
            on_log("Missing picture file: " + path);
        return {};
    }
    const std::string key = shown_key(path, width, height);
    auto& entry = cache_->entries[key];
    if (entry.stamp == *stamp) {
        if (auto raster = entry.raster.lock())
            return {{raster, entry.shown.lock()}, nullptr};
        if (auto job = entry.pending.lock())
            return {{}, job};
    }
    std::weak_ptr<Cache> weak_cache = cache_;
    // The job settles the cache entry it was started for, unless a later read replaced it.
    auto settle = [weak_cache, key](const detail::DecodeJob& job, const DecodeResult& decoded,
                                    const Pixels& pixels) {
        const auto cache = weak_cache.lock();
        if (!cache)
            return;
        const auto it = cache->entries.find(key);
        const bool current = it != cache->entries.end() && it->second.pending.lock().get() == &job;
        if (!decoded.raster) {
            if (current)
                cache->entries.erase(it);
            cache->failures.push_back("Unable to read picture: " + decoded.error);
            return;
        }
        if (!current)
            return;
        it->second.raster = pixels.raster;
        it->second.shown = pixels.shown;
        it->second.file_width = decoded.file_width;
        it->second.file_height = decoded.file_height;
        it->second.pending.reset();
    };
    auto job = std::make_shared<detail::DecodeJob>(path, fit, width, height, std::move(settle));
    decoders_->submit(job);
    decoding_.push_back(job);
    entry = {*stamp, {}, {}, 0, 0, job};
    return {{}, job};
}

// A save still waiting is decoded from its bytes on a decoder, as its file would be; not kept in
// the cache, whose entries follow the files on the disk.
Assets::Found Assets::decode_ahead_waiting(const FileSaves::Pending& waiting,
                                           const std::string& path, DecodeFit fit, double width,
                                           double height) {
    if (waiting.removed()) {
        if (on_log)
            on_log("Missing picture file: " + path);
        return {};
    }
    std::weak_ptr<Cache> weak_cache = cache_;
    auto settle = [weak_cache](const detail::DecodeJob&, const DecodeResult& decoded,
                               const Pixels&) {
        if (const auto cache = weak_cache.lock(); cache && !decoded.raster)
            cache->failures.push_back("Unable to read picture: " + decoded.error);
    };
    auto read = [waiting, path](DecodeFit f) { return decode_waiting(waiting, path, f); };
    auto job = std::make_shared<detail::DecodeJob>(path, fit, width, height, std::move(settle),
                                                   std::move(read));
    decoders_->submit(job);
    decoding_.push_back(job);
    return {{}, job};
}

void Assets::poll() {
    saves_->poll();
    std::erase_if(decoding_, [](const std::weak_ptr<detail::DecodeJob>& weak) {
        const auto job = weak.lock();
        return !job || job->settle_if_done();
    });
    for (const std::string& line : std::exchange(cache_->failures, {}))
        if (on_log)
            on_log(line);
    std::vector<Waiting> ready;
    std::erase_if(waiting_, [&ready](Waiting& waiting) {
        if (!waiting.image->ready())
            return false;
        ready.push_back(std::move(waiting));
        return true;
    });
    for (Waiting& waiting : ready)
        waiting.then(std::move(waiting.image));
}

void Assets::when_ready(std::unique_ptr<Image> image, WhenReady then) {
    if (image->ready())
        then(std::move(image));
    else
        waiting_.push_back({std::move(image), std::move(then)});
}

void Assets::finish_when_ready() {
    // An action may ask for more: those are finished too.
    while (!waiting_.empty()) {
        Waiting waiting = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        static_cast<void>(waiting.image->raster());  // takes its pixels, waiting for them
        waiting.then(std::move(waiting.image));
    }
}

std::string Assets::variant_path(const std::string& relative, Dir dir) const {
    const std::string plain = full_path(relative, dir);
    if (const std::string suffix = screen_.image_suffix(); !suffix.empty()) {
        std::string variant = with_suffix(plain, suffix);
        const auto waiting = saves_->pending(variant);
        if (waiting ? !waiting->removed() : stamp_of(variant).has_value())
            return variant;
    }
    return plain;
}

std::shared_ptr<const Raster> Assets::load_raster(const std::string& relative, Dir dir) {
    return read_file(variant_path(relative, dir), "picture", {});
}

std::unique_ptr<Image> Assets::new_image(const std::string& relative, double width, double height,
                                         Dir dir) {
    const double scale = screen_.pixel_scale();
    const DecodeFit fit{device_pixels(width, scale), device_pixels(height, scale)};
    const std::string path = variant_path(relative, dir);
    Found found = decode_ahead_ ? decode_ahead(path, fit, width * scale, height * scale)
                                : Found{{read_file(path, "picture", fit), nullptr}, nullptr};
    std::unique_ptr<Image> image;
    if (found.pending)
        image = std::make_unique<Image>(std::move(found.pending), width, height,
                                        full_path(relative, dir));
    else if (found.pixels.raster)
        image = std::make_unique<Image>(std::move(found.pixels), width, height,
                                        full_path(relative, dir));
    else
        return nullptr;
    image->file_name = relative;
    return image;
}

PictureHold Assets::hold_picture(const std::string& relative, double width, double height,
                                 Dir dir) {
    if (!decode_ahead_)
        return {};
    const double scale = screen_.pixel_scale();
    const DecodeFit fit{device_pixels(width, scale), device_pixels(height, scale)};
    return hold_of(decode_ahead(variant_path(relative, dir), fit, width * scale, height * scale));
}

PictureHold Assets::hold_of(Found found) {
    if (found.pending)
        return found.pending;
    return std::make_shared<const Pixels>(std::move(found.pixels));
}

// A mask is decoded ahead as a picture asked for at no size: the file's own pixels.
PictureHold Assets::hold_mask(const std::string& relative, Dir dir) {
    if (!decode_ahead_)
        return {};
    return hold_of(decode_ahead(full_path(relative, dir), {}, 0, 0));
}

bool Assets::mask_held(const std::string& path) const {
    const auto it = cache_->entries.find(shown_key(path, 0, 0));
    return it != cache_->entries.end() &&
           (!it->second.raster.expired() || !it->second.pending.expired());
}

std::optional<Mask> Assets::new_mask(const std::string& relative, Dir dir) {
    const std::string path = full_path(relative, dir);
    std::shared_ptr<const Raster> raster;
    if (decode_ahead_ && mask_held(path)) {
        Found found = decode_ahead(path, {}, 0, 0);  // anew if the file changed since
        raster = found.pending ? found.pending->take().raster : found.pixels.raster;
    } else {
        raster = read_file(path, "mask", {});
    }
    if (!raster)
        return std::nullopt;
    Mask mask;
    mask.raster = std::move(raster);
    mask.path = path;
    return mask;
}

size_t Assets::held_bytes() const {
    size_t bytes = 0;
    for (const auto& [path, entry] : cache_->entries)
        for (const auto& held : {entry.raster.lock(), entry.shown.lock()})
            if (held)
                bytes += size_t(held->stride()) * size_t(held->height());
    return bytes;
}

}  // namespace engine
