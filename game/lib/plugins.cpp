/*
 * Keeps plug-in factories by name and runs one when its plug-in is asked for.
 */
#include "game/lib/plugins.hpp"

namespace makeover {

void PluginRegistry::add(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool PluginRegistry::contains(const std::string& name) const {
    auto it = factories_.find(name);
    // A name registered with an empty function counts as absent, since calling it would throw;
    // names still lists it.
    return it != factories_.end() && it->second;
}

std::unique_ptr<Plugin> PluginRegistry::create(const std::string& name, App& app) const {
    if (!contains(name))
        return nullptr;
    return factories_.at(name)(app);
}

std::vector<std::string> PluginRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, factory] : factories_)
        out.push_back(name);
    return out;
}

}  // namespace makeover
