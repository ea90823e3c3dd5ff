// Deferred actions that outlive their owner: a timer, tween, hook or alert holds the action, and
// the action does nothing (answering a default value) once its owner's watch has expired.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace makeover {

template <class F>
auto guarded_by(std::weak_ptr<char> alive, F action) {
    return [alive = std::move(alive), action](auto&&... args) mutable {
        using Result = decltype(action(std::forward<decltype(args)>(args)...));
        if (alive.expired()) {
            if constexpr (std::is_void_v<Result>)
                return;
            else
                return Result();
        }
        return action(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace makeover
