// What the painters of one renderer share while they draw bands of a frame on several threads:
// the cache of prepared pictures, the laid-out copies of texts, which pictures hold still, and
// one lock for whatever draws through objects that are not safe to use from two threads at once
// (custom drawables).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "cairo_handles.hpp"
#include "engine/display.hpp"
#include "picture_cache.hpp"
#include "pixman_images.hpp"

namespace engine::detail {

// An unrotated text laid out once per change and size, then put down like a picture.
struct TextCopy {
    Handle<const DisplayObject> owner;
    uint64_t revision = 0;
    Affine linear;
    SurfacePtr surface;
    PixmanPtr image;  // over the surface's pixels, so goes first
    int ox = 0, oy = 0;
};

class PaintShared {
  public:
    PictureCache cache;    // locks itself
    std::mutex drawables;  // held while a custom drawable draws
    // Bands put pictures down pixel for pixel with pixman straight (else all through cairo: the
    // same frame, to compare).
    bool straight_compositing = true;
    // Made and looked up while a plan is made (event thread); drawing only reads them.
    std::unordered_map<const DisplayObject*, TextCopy> texts;

    // A new frame: each object's placement is compared with the one of the frame before.
    void begin_frame() {
        std::lock_guard lock(steady_lock_);
        ++frame_;
    }
    // How the placement of `object`'s picture (or of its mask) compares with the one it had when
    // last drawn, in an earlier frame (the same answer all through one frame).
    enum class Motion { first, still, moving };
    enum class Part : uint8_t { picture, mask };
    Motion motion(const DisplayObject& object, const Affine& placement, Part part = Part::picture);
    // Forgets the objects that died, and their texts.
    void prune();

  private:
    struct Seen {
        Handle<const DisplayObject> owner;
        Affine placement;
        uint64_t frame = 0;
        Motion motion = Motion::first;
    };
    struct Key {
        const DisplayObject* object;
        Part part;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.object) ^ size_t(k.part);
        }
    };
    std::mutex steady_lock_;
    std::unordered_map<Key, Seen, KeyHash> seen_;
    uint64_t frame_ = 0;
};

}  // namespace engine::detail
