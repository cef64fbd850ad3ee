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

// Reads the value at the start of text; with first_only, what follows it is not looked at.
void ReadValueText(std::string_view text, size_t capacity, ReadFunction read, void* out, const Rules& rules,
                   bool first_only) {
  // Text that is not JSON is reported as such even when the value failed to fit first: a value
  // failure leads to a check of the text (of its first value, with first_only).
  try {
    TextReader reader(text, capacity);
    read(reader, out, rules);
    if (!first_only) reader.Finish();
  } catch (const JsonReaderException&) {
    throw;
  } catch (const DecodeError& e) {
    CheckText(text, capacity, first_only);
    ThrowDecodeError(e);
  } catch (const Platform::Exception&) {
    CheckText(text, capacity, first_only);
    throw;
  } catch (const nlohmann::json::exception& e) {
    CheckText(text, capacity, first_only);
    ThrowForeignError(e);
  }
}

}  // namespace

void ParseText(std::string_view text, size_t capacity, ReadFunction read, void* out, const Rules& rules) {
  ReadValueText(text, capacity, read, out, rules, false);
}

void ParseFirstText(std::string_view text, size_t capacity, ReadFunction read, ResetFunction reset, void* out,
                    const Rules& rules) {
  // Read as if the value were all of the text, which it mostly is. The reader looks at the
  // whole text at once, so what follows the value can make it refuse: then the value is read
  // again on its own.
  size_t end;
  try {
    ReadValueText(text, capacity, read, out, rules, true);
    return;
  } catch (const JsonReaderException&) {
    end = FirstValueEnd(text);
    if (end == std::string_view::npos || text.find_first_not_of(" \t\n\r", end) == std::string_view::npos) throw;
  }
  reset(out);
  ReadValueText(text.substr(0, end), capacity, read, out, rules, true);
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
  std::string text = document.dump(indent ? 2 : -1, ' ', false, Document::error_handler_t::replace);
  EscapeSeparators(text);
  return text;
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
