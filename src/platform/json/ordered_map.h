// A map that remembers the order in which keys were first inserted, with hashed lookup.
// Signing parameters are concatenated in insertion order, and maps read from JSON keep the
// document's member order so that writing them back gives the same text. Entries sit in one
// vector; the index holds only their positions, so a key is stored once. Text keys are looked
// up by std::string_view without making a string.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

namespace detail {

// Positions of entries by hash, open addressing; the caller tells whether the entry at a
// position has the key it looks for.
class HashIndex {
 public:
  template <typename Matches>
  int64_t Find(size_t hash, Matches&& matches) const {
    if (slots_.empty()) return -1;
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return -1;
      if (slot.hash == static_cast<uint32_t>(hash) && matches(slot.position - 1)) return slot.position - 1;
    }
  }
  // Adds an entry that Find does not hold; count is the number of entries after adding it.
  void Add(size_t hash, size_t position, size_t count) {
    if (count * 2 > slots_.size()) Grow(count);
    Place(static_cast<uint32_t>(hash), static_cast<uint32_t>(position + 1));
  }
  void Reserve(size_t count) {
    if (count * 2 > slots_.size()) Grow(count);
  }
  void Clear() { std::fill(slots_.begin(), slots_.end(), Slot{}); }

 private:
  struct Slot {
    uint32_t position = 0;  // entry position + 1; 0 for an empty slot
    uint32_t hash = 0;
  };
  void Place(uint32_t hash, uint32_t position) {
    size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = {position, hash};
  }
  void Grow(size_t count) {
    size_t size = 16;
    while (size < count * 2) size *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    for (const Slot& slot : old)
      if (slot.position != 0) Place(slot.hash, slot.position);
  }
  std::vector<Slot> slots_;
};

}  // namespace detail

template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class OrderedMap {
  // Keys that find a text key by view.
  template <typename Q>
  static constexpr bool kTextKeys = std::is_same_v<K, std::string> && std::is_same_v<Hash, std::hash<std::string>> &&
                                    !std::is_same_v<std::remove_cvref_t<Q>, K> &&
                                    std::is_convertible_v<const Q&, std::string_view>;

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

  iterator find(const K& key) { return At(Position(key)); }
  const_iterator find(const K& key) const { return At(Position(key)); }
  bool contains(const K& key) const { return Position(key) >= 0; }
  size_t count(const K& key) const { return contains(key) ? 1 : 0; }
  // Text keys by view, without making a string.
  template <typename Q>
    requires kTextKeys<Q>
  iterator find(const Q& key) {
    return At(Position(std::string_view(key)));
  }
  template <typename Q>
    requires kTextKeys<Q>
  const_iterator find(const Q& key) const {
    return At(Position(std::string_view(key)));
  }
  template <typename Q>
    requires kTextKeys<Q>
  bool contains(const Q& key) const {
    return Position(std::string_view(key)) >= 0;
  }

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
    int64_t position = Position(key);
    if (position >= 0) return {items_.begin() + position, false};
    items_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(std::forward<Args>(args)...));
    Indexed();
    return {items_.end() - 1, true};
  }
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
    int64_t position = Position(key);
    if (position >= 0) return {items_.begin() + position, false};
    items_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                        std::forward_as_tuple(std::forward<Args>(args)...));
    Indexed();
    return {items_.end() - 1, true};
  }
  std::pair<iterator, bool> insert(value_type item) {
    return try_emplace(std::move(item.first), std::move(item.second));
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
    int64_t position = Position(key);
    if (position < 0) return 0;
    items_.erase(items_.begin() + position);
    Reindex();
    return 1;
  }
  void clear() {
    items_.clear();
    index_.Clear();
  }
  void reserve(size_t n) {
    items_.reserve(n);
    if (n > kIndexFrom) index_.Reserve(n);
  }

  // Same entries in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

 private:
  // Maps up to this size are searched entry by entry and have no index.
  static constexpr size_t kIndexFrom = 8;

  template <typename Key>
  int64_t Position(const Key& key) const {
    auto matches = [&](size_t i) {
      if constexpr (std::is_same_v<Key, std::string_view>) return std::string_view(items_[i].first) == key;
      else return Equal{}(items_[i].first, key);
    };
    if (items_.size() <= kIndexFrom) {
      for (size_t i = 0; i < items_.size(); ++i)
        if (matches(i)) return static_cast<int64_t>(i);
      return -1;
    }
    if constexpr (std::is_same_v<Key, std::string_view>) return index_.Find(std::hash<std::string_view>{}(key), matches);
    else return index_.Find(Hash{}(key), matches);
  }
  // After an entry was appended: the index holds every entry once the map is past kIndexFrom.
  void Indexed() {
    size_t count = items_.size();
    if (count < kIndexFrom + 1) return;
    if (count == kIndexFrom + 1) {
      Reindex();
      return;
    }
    index_.Add(Hash{}(items_.back().first), count - 1, count);
  }
  iterator At(int64_t position) { return position < 0 ? items_.end() : items_.begin() + position; }
  const_iterator At(int64_t position) const { return position < 0 ? items_.end() : items_.begin() + position; }
  void Reindex() {
    index_.Clear();
    if (items_.size() <= kIndexFrom) return;
    index_.Reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) index_.Add(Hash{}(items_[i].first), i, i + 1);
  }

  std::vector<value_type> items_;
  detail::HashIndex index_;
};

}  // namespace Platform
