// Plug-ins that a build may or may not carry (analytics, ads): a registry of factories filled by
// the build, so that a build without a plug-in runs and only that service is missing, and the
// loaded plug-ins, made once on first use and kept for the process.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace makeover {

struct BuildConfig;

class Plugin {
  public:
    virtual ~Plugin() = default;
};

// What a plug-in is made with: the engine it runs on and the build's settings.
struct PluginContext {
    engine::Engine& engine;
    const BuildConfig& build_config;
};

class PluginRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Plugin>(const PluginContext&)>;

    // A later registration of the same name replaces the earlier one.
    void add(std::string name, Factory factory);
    bool contains(const std::string& name) const;
    // Null when no plug-in of that name is compiled in or its factory gives none.
    std::unique_ptr<Plugin> create(const std::string& name, const PluginContext& context) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, Factory> factories_;
};

// Registers every plug-in the build setting MAKEOVER_PLUGINS compiled in (generated source).
void register_compiled_plugins(PluginRegistry& registry);

// The plug-ins loaded by name: the registry's factory runs once, on the first load.
class PluginLoader {
  public:
    explicit PluginLoader(PluginContext context);

    PluginRegistry& plugins() { return registry_; }
    bool is_module_loaded(const std::string& name) const;
    Plugin* load_module(const std::string& name);

  private:
    PluginContext context_;
    PluginRegistry registry_;
    std::map<std::string, std::unique_ptr<Plugin>> loaded_modules_;
};

}  // namespace makeover
