#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace Zarvo::Utils {

/// An unordered pair: (a, b) and (b, a) are the same key. `Pair<>` is the pair of two texts
/// that keys chip-type combinations; `Pair<int2>` names the wall between two cells.
/// A value type, so "no pair" is an empty std::optional, never a pair that compares equal.
template <class T = std::string>
struct Pair {
    T a{};
    T b{};

    Pair() = default;
    Pair(T pa, T pb) : a(std::move(pa)), b(std::move(pb)) {}

    /// Equal when the elements match in either order.
    friend bool operator==(const Pair& l, const Pair& r) {
        // An element that is not equal to itself (a NaN) still leaves a pair equal to itself.
        if (&l == &r) return true;
        return (l.a == r.a && l.b == r.b) || (l.a == r.b && l.b == r.a);
    }

    /// hash(a) + hash(b): independent of the order, as the equality is.
    std::size_t GetHashCode() const { return std::hash<T>{}(a) + std::hash<T>{}(b); }
};

// Two string literals make a text pair, not a pair of pointers compared by address.
Pair(const char*, const char*)->Pair<std::string>;

}  // namespace Zarvo::Utils

template <class T>
struct std::hash<Zarvo::Utils::Pair<T>> {
    std::size_t operator()(const Zarvo::Utils::Pair<T>& p) const { return p.GetHashCode(); }
};
