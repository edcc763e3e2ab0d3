#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Zarvo {

/// A map that enumerates its entries in the order they were first inserted. Replacing a value
/// keeps the entry's place. Lookups take any type the key compares with (a std::string map is
/// searched with a std::string_view without building a string).
template <class Key, class Value>
class OrderedMap {
  public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    /// The value under `key`, or nullptr. Never creates an entry.
    template <class K>
    const Value* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    template <class K>
    bool Contains(const K& key) const {
        return index_.find(key) != index_.end();
    }

    /// The value under `key`, created value-initialised at the end when missing.
    template <class K>
    Value& GetOrCreate(const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        index_.emplace(Key(key), entries_.size());
        entries_.emplace_back(Key(key), Value{});
        return entries_.back().second;
    }

    /// Stores `value` under `key`; a new key goes to the end, an existing one keeps its place.
    template <class K>
    void Set(const K& key, Value value) {
        GetOrCreate(key) = std::move(value);
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        return a.entries_ == b.entries_;
    }

  private:
    std::vector<Entry> entries_;
    std::map<Key, std::size_t, std::less<>> index_;
};

}  // namespace Zarvo
