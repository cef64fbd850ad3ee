// Request and reply headers: an ordered list of names, each with its values, looked up without
// regard to letter case (a name keeps the spelling it was first added with).
//
// Every name and value is checked on the way in: libcurl puts header text on the wire as it
// is, so a CR or LF inside a value (a token, a language tag from a server) would start a header
// of its own. Names must be HTTP tokens; values must not hold CR, LF or NUL. Anything else is
// refused with ArgumentException before it can reach a request.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Http {

// A header map handed to callers that want plain lookups: name exactly as received -> values.
using HeaderMap = std::map<std::string, std::vector<std::string>>;

// ArgumentException unless name is a non-empty HTTP token.
void ValidateHeaderName(std::string_view name);
// ArgumentException when value holds CR, LF or NUL.
void ValidateHeaderValue(std::string_view name, std::string_view value);

class HttpHeaders {
 public:
  struct Entry {
    std::string name;
    std::vector<std::string> values;
  };

  HttpHeaders() = default;

  // Appends a value (after validating both parts).
  void Add(std::string_view name, std::string_view value);
  // Replaces every value of name with this one.
  void Set(std::string_view name, std::string_view value);
  // True when name was there.
  bool Remove(std::string_view name);
  void Clear() { entries_.clear(); }

  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The values of name, or null when it is absent.
  const std::vector<std::string>* Find(std::string_view name) const;
  // The first value of name, or empty text when it is absent.
  std::string First(std::string_view name) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }

  // Name -> values, names as spelled here.
  HeaderMap ToMap() const;

  // Adds a value that arrived from the network: no validation beyond what the parser did.
  void AddReceived(std::string_view name, std::string_view value);

 private:
  Entry* FindEntry(std::string_view name);
  std::vector<Entry> entries_;
};

}  // namespace Platform::Http
