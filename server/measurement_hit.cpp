#include "measurement_hit.hpp"

#include <array>
#include <cctype>

#include "form_encoding.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

// The fields the plug-in sends, their sizes (in bytes, after decoding) and where they go.
struct Field {
    std::string_view name;
    size_t max_bytes;
    std::string Hit::*target;  // nullptr: checked, not kept
};

std::string Hit::*const not_kept = nullptr;

constexpr size_t field_count = 12;

const std::array<Field, field_count>& fields() {
    static const std::array<Field, field_count> table{{
        {"v", 1, not_kept},
        {"tid", 64, &Hit::property},
        {"cid", 36, &Hit::client_id},
        {"aip", 1, not_kept},
        {"an", 100, &Hit::app_name},
        {"av", 100, &Hit::app_version},
        {"t", 10, &Hit::type},
        {"ec", 150, &Hit::category},
        {"ea", 500, &Hit::action},
        {"el", 500, &Hit::label},
        {"cd", 500, &Hit::screen},
        {"sc", 5, not_kept},
    }};
    return table;
}

bool is_clean_text(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return is_valid_utf8(text);
}

HitReading refused(std::string reason, int status = 400) {
    return {std::nullopt, status, std::move(reason)};
}

}  // namespace

bool is_client_id(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (dash ? text[i] != '-' : !hex)
            return false;
    }
    return true;
}

HitReading read_hit(std::string_view payload, size_t max_bytes,
                    const std::function<bool(const std::string&)>& served) {
    if (payload.size() > max_bytes)
        return refused("too_large");
    if (payload.empty())
        return refused("empty");
    Hit hit;
    std::array<bool, field_count> seen{};
    std::string version, anonymize, session;
    size_t start = 0;
    while (start <= payload.size()) {
        size_t end = payload.find('&', start);
        if (end == std::string_view::npos)
            end = payload.size();
        const std::string_view pair = payload.substr(start, end - start);
        start = end + 1;
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return refused("malformed");
        const auto name = form_decode(pair.substr(0, equals));
        auto value = form_decode(pair.substr(equals + 1));
        if (!name || !value)
            return refused("malformed");
        size_t index = 0;
        while (index < field_count && fields()[index].name != *name)
            ++index;
        if (index == field_count)
            return refused("unknown_field");
        if (seen[index])
            return refused("repeated_field");
        seen[index] = true;
        const Field& field = fields()[index];
        if (value->size() > field.max_bytes)
            return refused("too_long");
        if (!is_clean_text(*value))
            return refused("bad_text");
        if (field.target)
            hit.*field.target = std::move(*value);
        else if (field.name == "v")
            version = std::move(*value);
        else if (field.name == "aip")
            anonymize = std::move(*value);
        else
            session = std::move(*value);
    }
    const auto has = [&](std::string_view name) {
        for (size_t i = 0; i < field_count; ++i)
            if (fields()[i].name == name)
                return seen[i];
        return false;
    };
    if (version != "1" || (has("aip") && anonymize != "1") || (has("sc") && session != "start"))
        return refused("bad_value");
    if (!is_client_id(hit.client_id))
        return refused("bad_client_id");
    if (hit.type == "event") {
        if (hit.category.empty() || hit.action.empty() || has("cd"))
            return refused("bad_event");
    } else if (hit.type == "screenview") {
        if (hit.screen.empty() || has("ec") || has("ea") || has("el"))
            return refused("bad_screenview");
    } else {
        return refused("bad_type");
    }
    if (hit.property.empty() || !served(hit.property))
        return refused("unknown_property", 403);
    hit.session_start = has("sc");
    return {std::move(hit), 204, {}};
}

}  // namespace studio_server
