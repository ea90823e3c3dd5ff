// Plug-ins that a build may or may not carry (analytics, ads): a registry of factories filled by
// the build, so that a build without a plug-in runs and only that service is missing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace makeover {

class App;

class Plugin {
  public:
    virtual ~Plugin() = default;
};

class PluginRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Plugin>(App&)>;

    // A later registration of the same name replaces the earlier one.
    void add(std::string name, Factory factory);
    bool contains(const std::string& name) const;
    // Null when no plug-in of that name is compiled in or its factory gives none.
    std::unique_ptr<Plugin> create(const std::string& name, App& app) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, Factory> factories_;
};

// Registers every plug-in the build setting MAKEOVER_PLUGINS compiled in (generated source).
void register_compiled_plugins(PluginRegistry& registry);

}  // namespace makeover
