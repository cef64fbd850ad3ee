#include "platform/json/json.h"

#include "platform/json/text_writer.h"

namespace Platform::Json {
namespace detail {
namespace {

[[noreturn]] void ThrowDecodeError(const DecodeError& error) {
  std::string message = error.Message();
  if (!error.Exact()) {
    std::string path = error.Path();
    if (!path.empty()) message += " Path '" + path + "'.";
  }
  // Keys and names come from the data, which need not be UTF-8 when a caller built it.
  throw JsonSerializationException(ValidUtf8(message), error.Inner());
}

[[noreturn]] void ThrowForeignError(const std::exception& error) {
  throw JsonSerializationException(ValidUtf8(error.what()));
}

}  // namespace

void ParseText(std::string_view text, size_t capacity, ReadFunction read, void* out, const Rules& rules) {
  // Text that is not JSON is reported as such even when the value failed to fit first: a value
  // failure leads to a check of the whole text.
  try {
    TextReader reader(text, capacity);
    read(reader, out, rules);
    reader.Finish();
  } catch (const JsonReaderException&) {
    throw;
  } catch (const DecodeError& e) {
    CheckText(text, capacity);
    ThrowDecodeError(e);
  } catch (const Platform::Exception&) {
    CheckText(text, capacity);
    throw;
  } catch (const nlohmann::json::exception& e) {
    CheckText(text, capacity);
    ThrowForeignError(e);
  }
}

void ReadDocument(const Document& document, ReadFunction read, void* out, const Rules& rules) {
  try {
    DocumentReader reader(document);
    read(reader, out, rules);
  } catch (const DecodeError& e) {
    ThrowDecodeError(e);
  } catch (const Platform::Exception&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    ThrowForeignError(e);
  }
}

std::string WriteText(WriteFunction write, const void* value, const WriteOptions& options) {
  TextWriter writer(options.indent);
  write(value, writer, options.rules);
  return writer.Take();
}

Document WriteDocument(WriteFunction write, const void* value, const Rules& rules) {
  DocumentWriter writer;
  write(value, writer, rules);
  return writer.Take();
}

}  // namespace detail

namespace detail {
Document ParseDocument(std::string_view text, size_t capacity) {
  TextReader reader(text, capacity);
  Document document = reader.TakeDocument();
  reader.Finish();
  return document;
}
}  // namespace detail

std::string Dump(const Document& document, bool indent) {
  return document.dump(indent ? 2 : -1, ' ', false, Document::error_handler_t::replace);
}

std::string MemberText(const Document& document, std::string_view name) {
  if (!document.is_object()) return {};
  auto it = document.find(std::string(name));
  if (it == document.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return Dump(*it);
}

}  // namespace Platform::Json

namespace Platform::detail {

std::string DottedTypeName(std::string_view pretty) {
  // g++: "... [with T = A::B; ...]"; clang: "... [T = A::B]".
  size_t start = pretty.find("T = ");
  if (start == std::string_view::npos) return std::string(pretty);
  start += 4;
  size_t end = pretty.find(';', start);
  if (end == std::string_view::npos) end = pretty.rfind(']');
  if (end == std::string_view::npos || end < start) end = pretty.size();
  std::string_view raw = pretty.substr(start, end - start);
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += raw[i];
    }
  }
  return out;
}

std::string ShortTypeName(std::string_view full_name) {
  std::string_view name = full_name.substr(0, full_name.find('<'));
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

}  // namespace Platform::detail
