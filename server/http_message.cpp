/*
 * Looks up, edits and joins header fields by walking the list from front to back, and gives the
 * words that follow a status code in an answer. Each search by name goes through the one
 * comparison function here, so lookup, removal and counting agree on which names are the same.
 * Nothing is indexed or cached: a pointer got from a search holds only until the fields change.
 */
#include "http_message.hpp"

#include <algorithm>

namespace studio_server {

bool same_name(std::string_view a, std::string_view b) {
    // Folds A to Z alone, whatever the locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

void Headers::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void Headers::set(const std::string& name, std::string value) {
    // The name must not refer to a string stored in these headers: the erase would destroy it
    // before add() copies it.
    erase(name);
    add(name, std::move(value));
}

void Headers::erase(std::string_view name) {
    std::erase_if(fields_, [name](const Field& f) { return same_name(f.first, name); });
}

size_t Headers::count(std::string_view name) const {
    return size_t(std::count_if(fields_.begin(), fields_.end(),
                                [name](const Field& f) { return same_name(f.first, name); }));
}

const std::string* Headers::find(std::string_view name) const {
    for (const auto& f : fields_)
        if (same_name(f.first, name))
            return &f.second;
    return nullptr;
}

std::string Headers::value(std::string_view name) const {
    const std::string* found = find(name);
    return found ? *found : std::string();
}

std::string Headers::joined(std::string_view name) const {
    // The separator depends on what is gathered so far: "a" then "b" gives "a, b".
    std::string out;
    for (const auto& f : fields_)
        if (same_name(f.first, name))
            out += (out.empty() ? "" : ", ") + f.second;
    return out;
}

const char* reason_phrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            // Codes not listed fall back by class: 409 gives "Bad Request", 502 gives "Server
            // Error".
            return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}

}  // namespace studio_server
