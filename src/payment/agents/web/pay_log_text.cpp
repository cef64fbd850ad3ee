#include "payment/agents/web/pay_log_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/base/text.h"
#include "platform/http/uri.h"
#include "platform/json/enum_names.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

using Platform::Json::Document;

// Texts nest in texts only so deep: anything deeper is not looked into.
constexpr int kMaxNesting = 4;

bool IsSecretName(std::string_view name) {
  const std::string lower = Platform::Text::ToLowerAscii(name);
  for (const char* secret : {"token", "receipt", "password"})
    if (lower.find(secret) != std::string::npos) return true;
  return false;
}

// Whether text is meant as JSON, or is a piece of it: a byte-order mark, a brace or a quote
// anywhere, or a leading '['. Such a text that does not read may hold any secret, where no
// member can be told from another ("[" alone also opens an IPv6 host in a URL).
bool LooksLikeJson(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") || text.find_first_of("{}\"") != std::string_view::npos ||
         Platform::Text::Trim(text).starts_with('[');
}

// What a log line keeps of a text that looks like JSON and does not read.
std::string NotJson(std::string_view text) { return "(not JSON, " + std::to_string(text.size()) + " bytes)"; }

// The document of text when it is a JSON object or array.
std::optional<Document> StructuredJson(std::string_view text) {
  const std::string_view trimmed = Platform::Text::Trim(text);
  if (trimmed.empty() || (trimmed.front() != '{' && trimmed.front() != '[')) return std::nullopt;
  try {
    Document document = Platform::Json::ParseDocument(trimmed);
    if (document.is_structured()) return document;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::string Redacted(std::string_view text, int nesting);

void DropSecrets(Document& value, int nesting) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (IsSecretName(it.key())) {
        it = value.erase(it);
      } else {
        DropSecrets(*it, nesting);
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& child : value) DropSecrets(child, nesting);
  } else if (value.is_string() && nesting < kMaxNesting) {
    const std::string inner = value.get<std::string>();
    if (inner.find(';') != std::string::npos || LooksLikeJson(inner)) value = Redacted(inner, nesting + 1);
  }
}

// A "name=value" part with a secret name keeps its name only.
std::string RedactedPart(std::string_view part) {
  const size_t equals = part.find('=');
  if (equals != std::string_view::npos && IsSecretName(Platform::Text::Trim(part.substr(0, equals))))
    return std::string(part.substr(0, equals + 1)) + "***";
  return std::string(part);
}

std::string Redacted(std::string_view text, int nesting) {
  if (auto document = StructuredJson(text)) {
    DropSecrets(*document, nesting);
    return Platform::Json::Dump(*document);
  }
  const size_t first = text.find(';');
  const size_t second = first == std::string_view::npos ? first : text.find(';', first + 1);
  // A pay callback's order and product ids hold no JSON; a text whose head does is broken JSON.
  if (first == std::string_view::npos || LooksLikeJson(text.substr(0, second)))
    return LooksLikeJson(text) ? NotJson(text) : std::string(text);
  std::string out = RedactedPart(text.substr(0, first)) + ";";
  if (second == std::string_view::npos) return out + RedactedPart(text.substr(first + 1));
  out += RedactedPart(text.substr(first + 1, second - first - 1)) + ";";
  const std::string_view extra = text.substr(second + 1);
  if (auto document = StructuredJson(extra)) {
    DropSecrets(*document, nesting);
    return out + Platform::Json::Dump(*document);
  }
  return out + (extra.empty() ? "" : "***");
}

// Where the URL whose authority starts at from ends, as the URL-query cut sees it.
size_t UrlEnd(std::string_view text, size_t from) {
  while (from < text.size() && !std::isspace(static_cast<unsigned char>(text[from])) &&
         std::string_view("\"'\\<>").find(text[from]) == std::string_view::npos)
    ++from;
  return from;
}

// text with the user-info of every "scheme://user@host" authority cut out.
std::string WithoutUserInfos(std::string_view text) {
  std::string out;
  size_t done = 0;
  for (size_t at = text.find("://"); at != std::string_view::npos; at = text.find("://", at)) {
    const size_t authority = at + 3;
    const size_t end = std::min(UrlEnd(text, authority), text.find_first_of("/?#", authority));
    const size_t user = text.substr(authority, end - authority).rfind('@');
    if (user != std::string_view::npos) {
      out.append(text.substr(done, authority - done));
      done = authority + user + 1;
    }
    at = authority;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace

std::string PayTypeName(SkuPayType payType) {
  auto name = Platform::Json::EnumName(payType);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(payType));
}

std::string WithoutSecrets(std::string_view text) {
  return WithoutUserInfos(Platform::Http::WithoutUrlQueries(Redacted(text, 0)));
}

std::string WithoutUserInfo(std::string_view url) { return WithoutUserInfos(url); }

}  // namespace Halvern::Agent
