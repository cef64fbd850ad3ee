// Guid members of records: written as the lower-case hyphenated text, read from any text form
// Guid::Parse takes. Null, a non-text value or a text that is no GUID fails the document.
// Include it (through the record's header) wherever a record with a Guid member is declared.
#pragma once

#include "platform/base/guid.h"
#include "platform/json/codec_impl.h"

namespace Platform::Json {

struct GuidConverter {
  static void WriteJson(const Guid& value, Document& out, const Rules&) { out = value.ToString(); }
  static void ReadJson(const Document& in, Guid& out, const Rules&) {
    if (in.is_null()) FailNull("Guid");
    if (!in.is_string()) FailKind("a GUID text", in, "Guid");
    auto parsed = Guid::Parse(*in.get_ptr<const Document::string_t*>());
    // The text stays out of the message, as with every other value the codec refuses.
    if (!parsed) Fail("Could not convert the string to Guid: not a GUID.");
    out = *parsed;
  }
};
[[maybe_unused]] inline GuidConverter KorvaneJsonConverter(Tag<Guid>) { return {}; }

}  // namespace Platform::Json
