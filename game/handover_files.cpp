/*
 * Builds the names of the hand-over pictures once, then turns each removal into a request to the
 * shared FileSaves under the temporary directory.
 */
#include "game/handover_files.hpp"

namespace makeover {

HandoverFiles::HandoverFiles(const std::string& image_suffix, std::string temp_dir,
                             engine::FileSaves& saves)
    : makeup_head_file_name("makeup_head.png" + image_suffix + ".png"),
      dressup_full_save("dressup_full" + image_suffix + ".png"),
      temp_dir_(std::move(temp_dir)),
      saves_(saves) {}

void HandoverFiles::remove_head_file() const {
    remove(makeup_head_file_name);
}

void HandoverFiles::remove_full_model_files() const {
    remove(dressup_full_save);
    remove(dressup_full_load);
}

// The directory is joined with a slash here, so temp_dir is expected without a trailing one.
void HandoverFiles::remove(const std::string& file_name) const {
    saves_.remove(temp_dir_ + "/" + file_name);
}

}  // namespace makeover
