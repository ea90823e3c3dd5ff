/*
 * Keeps plug-in factories by name and the plug-ins made from them. The loader has its registry
 * filled on construction, makes a plug-in when its name is first loaded and hands back the same
 * object afterwards.
 */
#include "game/lib/plugins.hpp"

namespace makeover {

void PluginRegistry::add(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool PluginRegistry::contains(const std::string& name) const {
    auto it = factories_.find(name);
    // A name registered with an empty factory counts as absent, so create never calls an empty
    // std::function, which would throw.
    return it != factories_.end() && it->second;
}

std::unique_ptr<Plugin> PluginRegistry::create(const std::string& name,
                                               const PluginContext& context) const {
    if (!contains(name))
        return nullptr;
    return factories_.at(name)(context);
}

std::vector<std::string> PluginRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, factory] : factories_)
        out.push_back(name);
    return out;
}

PluginLoader::PluginLoader(PluginContext context) : context_(context) {
    register_compiled_plugins(registry_);
}

bool PluginLoader::is_module_loaded(const std::string& name) const {
    // Also true for a plug-in that is registered but not yet made.
    return loaded_modules_.count(name) || registry_.contains(name);
}

Plugin* PluginLoader::load_module(const std::string& name) {
    if (auto it = loaded_modules_.find(name); it != loaded_modules_.end())
        return it->second.get();
    auto plugin = registry_.create(name, context_);
    // A failure is not remembered: the next load of this name runs the factory again.
    if (!plugin)
        return nullptr;
    // The map keeps ownership. Its nodes do not move and no entry is removed, so the pointer holds
    // for the loader's lifetime.
    return loaded_modules_.emplace(name, std::move(plugin)).first->second.get();
}

}  // namespace makeover
