/*
 * Checks request headers and lays them out for libcurl. make_header_list() does no checking of its
 * own, so check_request_headers() has to pass first, the order Transfer's constructor follows.
 */
#include "request_headers.hpp"

#include <string_view>

namespace engine::net {

namespace {

bool is_token_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!is_token_char(c))
            return false;
    return true;
}

bool is_safe_value(const std::string& value) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

std::string check_request_headers(const HttpHeaders& headers) {
    for (auto& [name, value] : headers) {
        if (!is_token(name))
            return "invalid request header name \"" + name + "\"";
        if (!is_safe_value(value))
            return "invalid value of request header " + name;
    }
    return {};
}

HeaderList make_header_list(const HttpHeaders& headers) {
    HeaderList list;
    for (auto& [name, value] : headers) {
        // libcurl reads "Name:" as "remove this header" and "Name;" as "send it empty".
        bool blank = value.find_first_not_of(" \t") == std::string::npos;
        std::string line = blank ? name + ";" : name + ": " + value;
        curl_slist* longer = curl_slist_append(list.get(), line.c_str());
        if (!longer)
            return nullptr;
        (void)list.release();
        // On a non-empty list curl_slist_append() returns the same head, so the old pointer is
        // released first; otherwise reset() would free the list it is meant to keep.
        list.reset(longer);
    }
    return list;
}

}  // namespace engine::net
