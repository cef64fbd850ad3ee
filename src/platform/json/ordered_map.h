// A map that remembers the order in which keys were first inserted, with hashed lookup.
// Signing parameters are concatenated in insertion order, and maps read from JSON keep the
// document's member order so that writing them back gives the same text.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> items) {
    for (const auto& item : items) insert_or_assign(item.first, item.second);
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : items_.begin() + static_cast<ptrdiff_t>(it->second);
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? items_.end() : items_.begin() + static_cast<ptrdiff_t>(it->second);
  }
  bool contains(const K& key) const { return index_.count(key) != 0; }
  size_t count(const K& key) const { return index_.count(key); }

  V& at(const K& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
    return it->second;
  }
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
    return it->second;
  }
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Appends key with a value made from args unless key is present (then nothing changes).
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    if (auto it = index_.find(key); it != index_.end())
      return {items_.begin() + static_cast<ptrdiff_t>(it->second), false};
    items_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(std::forward<Args>(args)...));
    index_.emplace(key, items_.size() - 1);
    return {items_.end() - 1, true};
  }
  std::pair<iterator, bool> insert(value_type item) {
    return try_emplace(item.first, std::move(item.second));
  }
  // Replaces the value of a present key in place (its position stays) or appends it.
  template <typename M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto [it, inserted] = try_emplace(key, std::forward<M>(value));
    if (!inserted) it->second = std::forward<M>(value);
    return {it, inserted};
  }

  // Removes key, keeping the order of the others. Linear in the size of the map.
  size_t erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return 0;
    size_t position = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<ptrdiff_t>(position));
    for (auto& entry : index_)
      if (entry.second > position) --entry.second;
    return 1;
  }
  void clear() {
    items_.clear();
    index_.clear();
  }
  void reserve(size_t n) {
    items_.reserve(n);
    index_.reserve(n);
  }

  // Same entries in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

 private:
  std::vector<value_type> items_;
  std::unordered_map<K, size_t, Hash, Equal> index_;
};

}  // namespace Platform
