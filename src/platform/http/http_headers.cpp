/*
 * Keeps headers in a vector of entries, one per name regardless of ASCII letter case, and checks
 * text before storing it. Add and Set run both validators first, so a refused header leaves the
 * list as it was; AddReceived skips them and is also the storing half of Add. Lookups scan the
 * vector from the front, which keeps the order in which names were first added.
 */
#include "platform/http/http_headers.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Platform::Http {
namespace {

bool IsTokenChar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 0x61. The neighbours stay
  // out, as '@' becomes 0x60 and '[' becomes 0x7B, just outside 'a' to 'z'.
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

void ValidateHeaderName(std::string_view name) {
  if (name.empty()) throw ArgumentException("A header name must not be empty.", "name");
  // Read as unsigned, bytes from 0x80 up compare above 'z' and are refused.
  for (unsigned char c : name) {
    if (!IsTokenChar(c))
      throw ArgumentException("The header name '" + std::string(name) + "' is not a valid HTTP token.",
                              "name");
  }
}

void ValidateHeaderValue(std::string_view name, std::string_view value) {
  // One pass over the value; find_first_of would scan it once per character sought.
  auto bad = std::find_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  // The message names the header but leaves out the value, which may be a credential.
  if (bad != value.end())
    throw ArgumentException("The value of header '" + std::string(name) +
                                "' contains a line break or NUL character.",
                            "value");
}

HttpHeaders::Entry* HttpHeaders::FindEntry(std::string_view name) {
  for (auto& entry : entries_)
    if (Text::EqualsIgnoreCaseAscii(entry.name, name)) return &entry;
  return nullptr;
}

// The pointer goes into the live list, so adding or removing headers can invalidate it.
const std::vector<std::string>* HttpHeaders::Find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (Text::EqualsIgnoreCaseAscii(entry.name, name)) return &entry.values;
  return nullptr;
}

// An absent name and a present but empty first value look the same here; Contains tells them
// apart.
std::string HttpHeaders::First(std::string_view name) const {
  const auto* values = Find(name);
  return values && !values->empty() ? values->front() : std::string();
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
  ValidateHeaderName(name);
  ValidateHeaderValue(name, value);
  AddReceived(name, value);
}

void HttpHeaders::AddReceived(std::string_view name, std::string_view value) {
  // Adding "Accept" and then "accept" gives one entry, spelled "Accept", with two values.
  if (Entry* entry = FindEntry(name)) {
    entry->values.emplace_back(value);
    return;
  }
  entries_.push_back(Entry{std::string(name), {std::string(value)}});
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
  ValidateHeaderName(name);
  ValidateHeaderValue(name, value);
  if (Entry* entry = FindEntry(name)) {
    // The entry keeps its place and its first spelling; only the values are replaced.
    entry->values.assign(1, std::string(value));
    return;
  }
  entries_.push_back(Entry{std::string(name), {std::string(value)}});
}

bool HttpHeaders::Remove(std::string_view name) {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return Text::EqualsIgnoreCaseAscii(entry.name, name);
  });
  // Must be worked out before erase, which invalidates the iterator.
  bool removed = it != entries_.end();
  entries_.erase(it, entries_.end());
  return removed;
}

// The map compares names by exact case and sorts them, so the original order is lost.
HeaderMap HttpHeaders::ToMap() const {
  HeaderMap map;
  for (const auto& entry : entries_) {
    auto& values = map[entry.name];
    values.insert(values.end(), entry.values.begin(), entry.values.end());
  }
  return map;
}

}  // namespace Platform::Http
