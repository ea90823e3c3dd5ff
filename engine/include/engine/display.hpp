// The display tree: groups own their children, later children draw on top. Every object hands
// out weak handles (handle.hpp). An object removed during a dispatch leaves the tree at once and
// is freed after the dispatch (Stage::collect), so a handler may remove its own object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/events.hpp"
#include "engine/geometry.hpp"
#include "engine/handle.hpp"

namespace engine {

class Group;
class Stage;
class Raster;  // raster.hpp: decoded pixels, shared between objects

enum class ObjectKind { group, image, rect, rounded_rect, circle, text, canvas, emitter, custom };
enum class BlendMode { normal, clear, additive };
enum class TextAlign { left, center };

// A greyscale mask: white shows, black hides, grey is partial; outside its area is hidden.
// Its natural size in content units equals its file's pixel size.
struct Mask {
    std::shared_ptr<const Raster> raster;
    std::string path;
    double x = 0, y = 0;  // centre offset from the object's centre (group: from its origin)
    double x_scale = 1, y_scale = 1;
};

// Base of the typed records the game hangs on display objects (a catalogued image's fields,
// a side-menu item, a tool's collision rectangle...).
struct ObjectData {
    virtual ~ObjectData() = default;
};

class DisplayObject {
  public:
    explicit DisplayObject(ObjectKind kind);
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    ObjectKind kind() const { return kind_; }
    Group* parent() const { return parent_; }
    Handle<DisplayObject> handle() { return {this, life_}; }
    template <class T>
    Handle<T> handle_as() {
        return Handle<T>(dynamic_cast<T*>(this), life_);
    }
    const Lifeline& lifeline() const { return life_; }

    // Transform (rotation in degrees, clockwise).
    double x() const { return x_; }
    double y() const { return y_; }
    double rotation() const { return rotation_; }
    double x_scale() const { return x_scale_; }
    double y_scale() const { return y_scale_; }
    double anchor_x() const { return anchor_x_; }
    double anchor_y() const { return anchor_y_; }
    void set_x(double v);
    void set_y(double v);
    void set_position(double x, double y);
    void set_rotation(double degrees);
    void set_x_scale(double v);
    void set_y_scale(double v);
    void set_scale(double sx, double sy);
    // 0..1 on each axis; default 0.5 0.5 (placed by centre). Groups ignore anchors.
    void set_anchor(double ax, double ay);

    // Size in local content units. Groups answer their box's size; setting it on a group
    // does nothing.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void set_width(double w);
    virtual void set_height(double h);
    void set_size(double w, double h);

    double alpha() const { return alpha_; }
    void set_alpha(double a);
    bool visible() const { return visible_; }
    void set_visible(bool v);
    // Receives touches even while invisible or at alpha 0.
    bool hit_testable() const { return hit_testable_; }
    void set_hit_testable(bool v) { hit_testable_ = v; }
    bool hit_test_masked() const { return hit_test_masked_; }
    void set_hit_test_masked(bool v) { hit_test_masked_ = v; }
    // Drawn on screen but left out of captures, with everything under it: a platform's own
    // views over the game's surface, which a phone's pictures of the game do not show.
    bool in_captures() const { return in_captures_; }
    void set_in_captures(bool v) { in_captures_ = v; }

    // Fill (tint on images), stroke and blend.
    const Color& fill_color() const { return fill_; }
    void set_fill_color(Color c);
    double stroke_width() const { return stroke_width_; }
    const Color& stroke_color() const { return stroke_; }
    void set_stroke(double width, Color c);
    BlendMode blend_mode() const { return blend_; }
    void set_blend_mode(BlendMode m);

    const std::optional<Mask>& mask() const { return mask_; }
    void set_mask(std::optional<Mask> m);
    void set_mask_position(double x, double y);
    void set_mask_scale(double sx, double sy);

    // Catalogue key (json_image_key) and file name, read by find_object and the driver.
    std::string key;
    std::string file_name;

    // Typed records: at most one of each type.
    template <class T>
    T* data() const {
        for (auto& d : data_)
            if (auto* p = dynamic_cast<T*>(d.get()))
                return p;
        return nullptr;
    }
    template <class T, class... Args>
    T& attach(Args&&... args) {
        if (T* existing = data<T>()) {
            *existing = T(std::forward<Args>(args)...);
            return *existing;
        }
        data_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T&>(*data_.back());
    }

    // Listeners; answer true when the event is consumed.
    std::function<bool(const TouchEvent&)> on_touch;
    std::function<bool(const TapEvent&)> on_tap;

    // Local geometry: the unanchored box in the object's own units (before its transform).
    virtual Bounds local_bounds() const;
    // Object's own transform, and the product with every ancestor's (cached, rebuilt when dirty).
    Affine local_transform() const;
    Affine world_transform() const;
    // Axis-aligned box in content coordinates after all ancestors' transforms, visible or not.
    virtual Bounds content_bounds() const;
    Point content_to_local(Point p) const;
    Point local_to_content(Point p) const;
    // Hit test at a content point: inside the local box and, if hit_test_masked, the mask shows.
    virtual bool hit(Point content_point) const;

    // Leaves the parent at once; freed after the current dispatch (see Stage::collect). In a
    // tree that hangs from no stage the object is kept by that tree's root and freed with it,
    // so a handler or timer that removes its own object never frees it under its own feet.
    void remove_self();
    void to_front();
    void to_back();

    // Bumped on every change that alters what this object draws (renderer's damage tracking).
    uint64_t revision() const { return revision_; }
    // Bumped on every change of this object or anything below it.
    uint64_t tree_revision() const { return tree_revision_; }

    // Mask geometry: maps the mask's pixels (its natural size) into local units.
    Affine mask_transform() const;
    // Whether the mask (if any) shows at a local point.
    bool mask_shows_at(Point local) const;

  protected:
    void changed();            // content or transform changed: mark dirty up the tree
    void transform_changed();  // also invalidates cached world transforms below

  private:
    friend class Group;
    ObjectKind kind_;
    Group* parent_ = nullptr;
    Lifeline life_;
    double x_ = 0, y_ = 0, rotation_ = 0, x_scale_ = 1, y_scale_ = 1;
    double anchor_x_ = 0.5, anchor_y_ = 0.5;

  protected:
    double width_ = 0, height_ = 0;

  private:
    double alpha_ = 1;
    bool visible_ = true, hit_testable_ = false, hit_test_masked_ = true, in_captures_ = true;
    Color fill_{1, 1, 1, 1};
    Color stroke_{0, 0, 0, 1};
    double stroke_width_ = 0;
    BlendMode blend_ = BlendMode::normal;
    std::optional<Mask> mask_;
    std::vector<std::unique_ptr<ObjectData>> data_;
    uint64_t revision_ = 0, tree_revision_ = 0;
    mutable bool world_dirty_ = true, local_dirty_ = true;
    mutable Affine world_cache_, local_cache_;
    void invalidate_world() const;
    Point mask_centre() const;
    double mask_natural_width() const;
    double mask_natural_height() const;
};

class Group : public DisplayObject {
  public:
    Group();
    ~Group() override;

    // Inserts at the end (on top) or at an index; takes ownership; answers the raw pointer.
    template <class T>
    T* insert(std::unique_ptr<T> child) {
        T* raw = child.get();
        insert_object(std::move(child), children_.size());
        return raw;
    }
    template <class T>
    T* insert_at(size_t index, std::unique_ptr<T> child) {
        T* raw = child.get();
        insert_object(std::move(child), index);
        return raw;
    }
    template <class T, class... Args>
    T* add(Args&&... args) {
        return insert(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Takes a child out and hands it back (nullptr when it is not a child).
    std::unique_ptr<DisplayObject> remove(DisplayObject* child);
    std::unique_ptr<DisplayObject> remove_at(size_t index);
    // Takes out and destroys, deferred past the current dispatch.
    void destroy_child(DisplayObject* child);
    void clear();

    size_t child_count() const { return children_.size(); }
    DisplayObject* child_at(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    size_t index_of(const DisplayObject* child) const;  // child_count() when absent
    void move_child(DisplayObject* child, size_t index);

    double width() const override { return content_bounds_local().width(); }
    double height() const override { return content_bounds_local().height(); }
    void set_width(double) override {}
    void set_height(double) override {}
    Bounds local_bounds() const override;
    Bounds content_bounds() const override;
    bool hit(Point content_point) const override;  // a descendant is hit (and the mask shows)

    Stage* stage();  // the root when it is a Stage, else nullptr

  private:
    friend class Canvas;
    void insert_object(std::unique_ptr<DisplayObject> child, size_t index);
    Bounds content_bounds_local() const;
    void bury(std::unique_ptr<DisplayObject> object);
    std::vector<std::unique_ptr<DisplayObject>> children_;
    // Set on a canvas's retained and pending groups: the tree continues at the canvas.
    DisplayObject* host_ = nullptr;
    // Objects removed during a dispatch from a tree whose root is not a stage; freed with it.
    std::vector<std::unique_ptr<DisplayObject>> orphans_;
};

// The root group. Holds objects removed during a dispatch until collect() frees them.
class Stage : public Group {
  public:
    void defer_destroy(std::unique_ptr<DisplayObject> object);
    void collect();  // called by the runtime after every dispatch and frame

  private:
    std::vector<std::unique_ptr<DisplayObject>> graveyard_;
};

// A picture's pixels: the raster, and a copy of it made ahead (on a decoder's thread) for the
// size the picture is first shown at, put down as it is while the picture keeps that size; null
// when none was made.
struct Pixels {
    std::shared_ptr<const Raster> raster;
    std::shared_ptr<const Raster> shown;
};

// The pixels of a picture still being decoded on another thread. take() hands them over (none
// when the file could not be decoded), waiting for them when they are not ready; it is called on
// the event thread only. ready() answers, without waiting, whether take() would not wait.
class PendingPicture {
  public:
    virtual ~PendingPicture() = default;
    virtual Pixels take() = 0;
    virtual bool ready() const = 0;
};

class Image : public DisplayObject {
  public:
    // Shown at width x height content units; raster may be null (draws nothing).
    Image(std::shared_ptr<const Raster> raster, double width, double height, std::string path = {});
    Image(Pixels pixels, double width, double height, std::string path = {});
    // Shows the pending picture's pixels once they are taken: by the first call of raster(),
    // made at the latest by the frame that first draws the image.
    Image(std::shared_ptr<PendingPicture> pending, double width, double height,
          std::string path = {});
    const std::shared_ptr<const Raster>& raster() const {
        if (pending_)
            take_pending();
        return raster_;
    }
    // The copy of the raster made ahead for the size the image was made at (null: none).
    const std::shared_ptr<const Raster>& shown_copy() const {
        if (pending_)
            take_pending();
        return shown_;
    }
    // Whether the pixels are still to be taken from a pending picture.
    bool pending() const { return pending_ != nullptr; }
    // Whether the image can be drawn without waiting for its pixels.
    bool ready() const { return !pending_ || pending_->ready(); }
    void set_raster(std::shared_ptr<const Raster> r);
    const std::string& path() const { return path_; }

  private:
    void take_pending() const;
    mutable std::shared_ptr<const Raster> raster_, shown_;
    mutable std::shared_ptr<PendingPicture> pending_;
    std::string path_;
};

class Rect : public DisplayObject {
  public:
    Rect(double width, double height, double corner_radius = 0);
    double corner_radius() const { return radius_; }

  private:
    double radius_;
};

class Circle : public DisplayObject {
  public:
    explicit Circle(double radius);
    double radius() const { return width_ / 2; }
    void set_radius(double r) { set_size(2 * r, 2 * r); }
};

// Embossed or plain text drawn through pango. Measured once per change of text or style.
class Text : public DisplayObject {
  public:
    struct Style {
        std::string font = "DejaVu Sans Bold";
        double size = 16;
        double wrap_width = 0;  // 0: one line
        TextAlign align = TextAlign::center;
        Color color{0, 0, 0, 1};
        bool embossed = false;
    };
    Text(std::string text, Style style);
    const std::string& text() const { return text_; }
    void set_text(std::string t);
    const Style& style() const { return style_; }
    void set_color(Color c);
    // Editing metrics along the first line, in local units from the text's left edge: where
    // the caret stands before the byte `index`, and the caret place (a character boundary)
    // nearest to `x`.
    double caret_x(size_t index) const;
    size_t index_at(double x) const;

  private:
    void measure();
    std::string text_;
    Style style_;
};

namespace detail {
struct CanvasPixels;  // the renderer's pixel store of a canvas
struct CanvasAccess;  // the renderer's side of a canvas: its pixels, carrying out its requests
}  // namespace detail

// Off-screen canvas: pixels at device resolution kept between frames, drawn from stamps (display
// objects whose origin is the canvas centre). A stamp waits until the next append pass draws it
// over the pixels already there, then is kept; a full redraw clears the pixels and draws every
// kept stamp. Requests are carried out at the next frame, a full redraw before an append pass.
class Canvas : public DisplayObject {
  public:
    Canvas(double width, double height);
    ~Canvas() override;

    // A new stamp, drawn by the next append pass (then kept); answers the raw pointer.
    template <class T>
    T* append(std::unique_ptr<T> stamp) {
        T* raw = stamp.get();
        pending_->insert(std::move(stamp));
        return raw;
    }
    // A new stamp drawn only by full redraws.
    template <class T>
    T* keep(std::unique_ptr<T> stamp) {
        T* raw = stamp.get();
        retained_->insert(std::move(stamp));
        return raw;
    }
    // Draws one of the canvas's stamps again at the next append pass, above the others waiting;
    // false when `stamp` is not one of them.
    bool restamp(DisplayObject& stamp);
    // Every waiting stamp is kept without being drawn.
    void keep_waiting();
    // Takes out (and frees after the current dispatch) the stamps `remove` answers true for:
    // every stamp, or only the waiting ones.
    void remove_stamps_if(const std::function<bool(const DisplayObject&)>& remove);
    void remove_waiting_if(const std::function<bool(const DisplayObject&)>& remove);
    // The kept and the waiting stamps, to look at.
    const Group& retained() const { return *retained_; }
    const Group& pending() const { return *pending_; }

    void request_full_redraw();
    void request_append();
    bool full_redraw_requested() const { return full_redraw_; }
    bool append_requested() const { return append_; }
    bool has_pixels() const { return pixels_ != nullptr; }
    void set_width(double w) override;
    void set_height(double h) override;

  private:
    friend struct detail::CanvasAccess;
    static void remove_from(Group& group, const std::function<bool(const DisplayObject&)>& remove);
    std::unique_ptr<Group> retained_, pending_;
    std::unique_ptr<detail::CanvasPixels> pixels_;
    bool full_redraw_ = false, append_ = false;
};

// Objects that draw themselves (particle emitters). The renderer hands them a cairo context
// already set to the object's transform in device pixels. Call mark_changed() whenever the
// drawing changes, and keep local_bounds() (or the size) around everything drawn: the renderer
// redraws only that box (an empty box redraws the whole screen each time).
class CustomDrawable : public DisplayObject {
  public:
    explicit CustomDrawable(ObjectKind kind = ObjectKind::custom) : DisplayObject(kind) {}
    // `cr` is a cairo_t*; kept opaque here so users of the tree need no cairo headers.
    virtual void draw(void* cr, double alpha) const = 0;
    void mark_changed() { changed(); }
};

// Depth-first list of every descendant, a parent before its children (a canvas's retained and
// pending groups are its own business and are not listed).
std::vector<DisplayObject*> descendants(const Group& group);

}  // namespace engine
