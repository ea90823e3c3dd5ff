// The pictures that pass the look between scenes, in the temporary directory: the made-up head
// and the full dressed model (written under its suffixed name, loaded by the plain one). They are
// saved and removed in the background, in order (engine::FileSaves).
#pragma once

#include <string>

#include "engine/file_saves.hpp"

namespace makeover {

class HandoverFiles {
  public:
    // The names carry the device's image suffix.
    HandoverFiles(const std::string& image_suffix, std::string temp_dir, engine::FileSaves& saves);

    const std::string makeup_head_file_name;
    const std::string dressup_full_save;
    const std::string dressup_full_load = "dressup_full.png";

    void remove_head_file() const;
    // Deletes the full-model picture (both names).
    void remove_full_model_files() const;

  private:
    void remove(const std::string& file_name) const;
    const std::string temp_dir_;
    engine::FileSaves& saves_;
};

}  // namespace makeover
