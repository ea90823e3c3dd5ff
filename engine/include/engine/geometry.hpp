// Small value types shared by the whole engine: colours, points, boxes and 2D affine transforms.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

// Colours are four components 0..1, not premultiplied.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Axis-aligned box; an empty box has x_min > x_max.
struct Bounds {
    // The default 1..0 is already inverted, so a fresh box is empty and adds nothing to a union.
    double x_min = 1, y_min = 1, x_max = 0, y_max = 0;

    // Corners are not sorted: x0 > x1 or y0 > y1 gives an empty box.
    static Bounds of(double x0, double y0, double x1, double y1) { return {x0, y0, x1, y1}; }
    bool empty() const { return x_min > x_max || y_min > y_max; }
    double width() const { return empty() ? 0 : x_max - x_min; }
    double height() const { return empty() ? 0 : y_max - y_min; }
    // Not guarded as width() is: a default box answers 0.5, so test empty() first.
    double center_x() const { return (x_min + x_max) / 2; }
    double center_y() const { return (y_min + y_max) / 2; }
    bool contains(Point p) const {
        // Edges count as inside, so a box of zero size still contains its one point.
        return !empty() && p.x >= x_min && p.x <= x_max && p.y >= y_min && p.y <= y_max;
    }
    // Boxes that overlap or touch intersect.
    bool intersects(const Bounds& o) const {
        return !empty() && !o.empty() && x_min <= o.x_max && o.x_min <= x_max && y_min <= o.y_max &&
               o.y_min <= y_max;
    }
    Bounds united(const Bounds& o) const {
        // An empty box must be skipped, since its numbers would leak in: default united with 5..9
        // would otherwise start at 1.
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(x_min, o.x_min), std::min(y_min, o.y_min), std::max(x_max, o.x_max),
                std::max(y_max, o.y_max)};
    }
    Bounds intersected(const Bounds& o) const {
        Bounds r{std::max(x_min, o.x_min), std::max(y_min, o.y_min), std::min(x_max, o.x_max),
                 std::min(y_max, o.y_max)};
        // Boxes 0..4 and 6..9 give 6..4, which is reset to the default so that such results
        // compare equal. Boxes that only touch keep a zero-width, non-empty result.
        return r.empty() ? Bounds{} : r;
    }
    Bounds translated(double dx, double dy) const {
        return empty() ? *this : Bounds{x_min + dx, y_min + dy, x_max + dx, y_max + dy};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (cairo's layout).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen (y grows downwards).
    static Affine rotation(double degrees) {
        const double r = degrees * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        // At 90 degrees (1, 0) goes to (0, 1), which is down on screen.
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this applied after `first`.
    Affine operator*(const Affine& first) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes x = 3 to 16, the reverse order
        // to 26.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    std::optional<Affine> inverted() const {
        const double det = a * d - b * c;
        // A zero scale on either axis flattens the plane and cannot be undone, so callers must
        // handle nullopt.
        if (std::abs(det) < 1e-12)
            return std::nullopt;
        // The offset is undone in the inverse's own units: scale 2 with tx 10 gives scale 0.5 with
        // tx -5, taking 16 back to 3.
        return Affine{
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // Box of a local rectangle after this transform.
    Bounds map_bounds(const Bounds& local) const {
        if (local.empty())
            return {};
        Bounds r;
        // Rotation can make any corner the extreme one, so all four are mapped. Each joins as a
        // zero-size box, which does not count as empty.
        for (Point p : {Point{local.x_min, local.y_min}, Point{local.x_max, local.y_min},
                        Point{local.x_min, local.y_max}, Point{local.x_max, local.y_max}})
            r = r.united(Bounds::of(apply(p).x, apply(p).y, apply(p).x, apply(p).y));
        return r;
    }
    // Compares exactly, so rotation(360) fails because its computed sine is not quite 0.
    bool is_translation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    friend bool operator==(const Affine&, const Affine&) = default;
};

}  // namespace engine
