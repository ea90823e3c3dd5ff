// A list of the parties listening to one kind of event (a document accepted, a resource
// downloaded, an ad event). Each entry ends with its owner's lifeline: once the owner is gone the
// entry does nothing and is dropped. Entries run in the order they subscribed; one added or
// ended while the event is told takes effect from the next telling.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace makeover {

template <class... Args>
class Subscribers {
  public:
    using Action = std::function<void(Args...)>;

    // `owner`: the watch of the listener's lifeline (engine::Lifeline::watch()).
    void subscribe(std::weak_ptr<char> owner, Action action) {
        entries_.push_back({std::move(owner), true, std::move(action)});
    }
    // A listener that lives as long as the list (a module made before its owner).
    void subscribe(Action action) { entries_.push_back({{}, false, std::move(action)}); }

    void operator()(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.watched && e.owner.expired(); });
        const std::vector<Entry> told = entries_;  // an action may subscribe or end others
        for (const Entry& entry : told)
            if (!entry.watched || !entry.owner.expired())
                entry.action(args...);
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        std::weak_ptr<char> owner;
        bool watched = false;
        Action action;
    };
    std::vector<Entry> entries_;
};

}  // namespace makeover
