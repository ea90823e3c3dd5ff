// The makeup catalogue's parts. The head is drawn at 1.2 units per head unit (head picture
// 240 x 288 centred at (225, 260) in the layout); every colour picture lies inside the head
// picture's box.
#pragma once

#include <array>

#include "content/art/drawing.hpp"
#include "content/art/model.hpp"
#include "content/catalogue.hpp"

namespace content::makeup {

inline constexpr model::HeadFrame makeup_head{105, 116, 1.2};

// Colours shared by the desk tools and the pictures they paint.
inline constexpr std::array<art::Rgb, 8> eyeliner_colors{
    art::hex(0x2A2030), art::hex(0x5A3A26), art::hex(0x23408E), art::hex(0x7A3FB8),
    art::hex(0x138C8C), art::hex(0xE0468C), art::hex(0xC99A2E), art::hex(0x3E8A3A)};
inline constexpr std::array<art::Rgb, 4> mascara_colors{art::hex(0x1E1820), art::hex(0x5A3420),
                                                        art::hex(0x2856C8), art::hex(0x8A3FC8)};
inline constexpr std::array<art::Rgb, 10> lipstick_colors{
    art::hex(0xE0304E), art::hex(0xFF6FA8), art::hex(0xFF7F5E), art::hex(0xA8285E),
    art::hex(0xD98A7A), art::hex(0x8E3A8A), art::hex(0xF03CA0), art::hex(0xFFA07A),
    art::hex(0xB070E0), art::hex(0xE8A040)};
inline constexpr std::array<art::Rgb, 8> eye_shadow_colors{
    art::hex(0xB48CF2), art::hex(0xFF8EC4), art::hex(0x7CC6FF), art::hex(0x7FE0C4),
    art::hex(0xF2C24A), art::hex(0xFFA88A), art::hex(0xE94E8A), art::hex(0x3FB0B0)};
inline constexpr std::array<art::Rgb, 8> blush_colors{
    art::hex(0xFF8FA8), art::hex(0xFF9E7A), art::hex(0xF06292), art::hex(0xE88AD0),
    art::hex(0xFFB3C1), art::hex(0xD9707A), art::hex(0xC77DFF), art::hex(0xFF7070)};
inline constexpr std::array<art::Rgb, 10> contact_colors{
    art::hex(0x3E8EDE), art::hex(0x3FA36B), art::hex(0x9A5FE0), art::hex(0x8A5A2B),
    art::hex(0x5FC8E8), art::hex(0xE86AA8), art::hex(0x8FA0B8), art::hex(0xE0A830),
    art::hex(0x2FBFA0), art::hex(0xC080F0)};
inline constexpr int gem_count = 12;

void add_model(Catalogue& c);    // background, bodies, heads
void add_colours(Catalogue& c);  // every painted colour picture and the contact lenses
void add_desk(Catalogue& c);     // table, page dots and the seven pages
void add_menu(Catalogue& c);     // side-menu frame, items and what they put on the model
// json/makeup_mask.json with images/makeup_mask/*, and the frame mask.
void write_masks(const Site& site);

// The side-menu tiles' shared round mask (70 x 70, the tiles' size in the layout).
inline constexpr double tile_size = 70;

}  // namespace content::makeup
