// The desktop's native dialogs drawn by the engine: a group on top of the stage holding the
// open alert (modal, over a dimming cover) and the text field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace engine {

class NativeLayer {
  public:
    explicit NativeLayer(Engine& engine) : engine_(engine) {}
    ~NativeLayer();
    NativeLayer(const NativeLayer&) = delete;
    NativeLayer& operator=(const NativeLayer&) = delete;

    struct Field {
        TextFieldRequest request;
        std::string text;
        bool editing = false;
    };
    // Rebuilds the layer; with neither an alert nor a field it leaves the stage.
    void show(const AlertRequest* alert, const std::optional<Field>& field);
    // 1-based button of the alert under a content point, else 0.
    int button_at(Point p) const;
    bool in_text_field(Point p) const;
    void keep_on_top();

  private:
    void add_alert(Group& layer, const AlertRequest& alert);
    void add_field(Group& layer, const Field& field);
    Engine& engine_;
    Handle<Group> group_;
    std::vector<Bounds> buttons_;
    Bounds field_box_;
};

}  // namespace engine
