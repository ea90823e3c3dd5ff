// The web page of a store's listing of the app, for systems without the store's own app.
#pragma once

#include <string>

#include "engine/platform.hpp"

namespace engine::store_page {

// The https page of the app in `request.store` (Apple by its id, Google Play and Amazon by the
// package name, Nook by its EAN); empty when the store is none of them or an identifier is
// missing or not of its form.
std::string url(const RatingRequest& request, const std::string& package_name);

}  // namespace engine::store_page
