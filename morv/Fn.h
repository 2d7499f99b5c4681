#pragma once

// Fn: a replaceable function field (a state's handlers, a bitmap's rounding,
// callbacks in records). It may be empty; calling an empty one raises
// "Null Function Pointer". Copies share the callable, and a call keeps its own
// reference, so a callable that reassigns the field it was called through is
// not destroyed while it runs.

#include "morv/Error.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace morv {

template <class Signature>
class Fn;

template <class R, class... Args>
class Fn<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Fn() = default;
    Fn(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Fn> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) Fn(F&& f) {
        if constexpr (std::is_pointer_v<std::decay_t<F>> ||
                      std::is_same_v<std::remove_cvref_t<F>, Function>) {
            if (!f) {
                return;
            }
        }
        impl_ = std::make_shared<const Function>(std::forward<F>(f));
    }

    explicit operator bool() const { return impl_ != nullptr; }
    bool operator==(std::nullptr_t) const { return impl_ == nullptr; }

    // Whether both hold the very same callable (copies of one Fn).
    bool sameAs(const Fn& other) const { return impl_ == other.impl_; }

    R operator()(Args... args) const {
        std::shared_ptr<const Function> keep = impl_;
        if (!keep) {
            throw Error(NULL_FUNCTION_POINTER);
        }
        return (*keep)(std::forward<Args>(args)...);
    }

private:
    std::shared_ptr<const Function> impl_;
};

} // namespace morv
