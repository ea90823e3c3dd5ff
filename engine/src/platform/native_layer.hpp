// The desktop's native dialogs drawn by the engine: a group on top of the stage holding the
// open alert (modal, over a dimming cover) and the text field with its caret, selection and
// input-method composition.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/line_editor.hpp"

namespace engine {

class NativeLayer {
  public:
    explicit NativeLayer(Engine& engine) : engine_(engine) {}
    ~NativeLayer();
    NativeLayer(const NativeLayer&) = delete;
    NativeLayer& operator=(const NativeLayer&) = delete;

    struct Field {
        TextFieldRequest request;
        LineEditor editor;
        bool editing = false;
    };
    // Rebuilds the layer; with neither an alert nor a field it leaves the stage.
    void show(const AlertRequest* alert, const std::optional<Field>& field);
    // A field shown anew starts scrolled to its beginning.
    void reset_field() { scroll_ = 0; }
    // 1-based button of the alert under a content point, else 0.
    int button_at(Point p) const;
    bool in_text_field(Point p) const;
    // The caret place in the field's text nearest to a content point.
    size_t text_index_at(Point p) const;
    void keep_on_top();

  private:
    void add_alert(Group& layer, const AlertRequest& alert);
    void add_field(Group& layer, const Field& field);
    Engine& engine_;
    Handle<Group> group_;
    std::vector<Bounds> buttons_;
    Bounds field_box_;
    // The field's text with the composition at the caret, as measured and shown from `scroll_`
    // (a byte offset into it), and where its left edge is drawn.
    std::unique_ptr<Text> shown_text_;
    size_t scroll_ = 0, caret_ = 0, composition_bytes_ = 0;
    double text_left_ = 0, scroll_x_ = 0;
};

}  // namespace engine
