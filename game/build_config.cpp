/*
 * Copies the compiled-in settings into a BuildConfig, whose server a run can then replace.
 */
#include "game/build_config.hpp"

#include "build_settings.hpp"
#include "game/lib/text.hpp"

namespace makeover {

BuildConfig BuildConfig::compiled() {
    namespace bs = build_settings;
    // Filled by position, so these values must keep the struct's field order; the last braces are
    // the still empty plugin list.
    BuildConfig c{
        bs::target_store, bs::package_name, bs::version,       bs::free_mark,   bs::paid_mark,
        bs::app_name,     bs::privacy_url,  bs::server_scheme, bs::server_host, {}};
    for (auto& name : split(bs::plugins, ";"))
        if (!name.empty())
            c.plugins.push_back(name);
    c.parental_gate = bs::parental_gate;
    c.hints = bs::hints;
    return c;
}

void BuildConfig::set_server(const std::string& address) {
    const size_t separator = address.find("://");
    if (separator == std::string::npos)
        return;
    server_scheme = address.substr(0, separator);
    server_host = address.substr(separator + 3);
}

}  // namespace makeover
