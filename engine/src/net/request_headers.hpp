// Turns request headers into libcurl's list, refusing any that could split or forge a header.
#pragma once

#include <string>

#include "curl_handles.hpp"
#include "engine/http.hpp"

namespace engine::net {

// Empty when every name is a token and no value holds CR, LF or NUL; else what is wrong.
std::string check_request_headers(const HttpHeaders& headers);

// One "Name: value" line per header (an empty value is sent as an empty header). Null when
// there are none or memory ran out.
HeaderList make_header_list(const HttpHeaders& headers);

}  // namespace engine::net
