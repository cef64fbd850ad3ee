/*
 * Moves data between JSON and C++ records with the help of field tables. RecordInfoBase works out
 * the JSON name and rules of each member and indexes the names; WriteRecord and ReadRecord walk
 * that table and call each field's own write or read function. The other readers turn single
 * values into C++ types and check their ranges. Failures here end in Fail or FailExact, which
 * throw a DecodeError, and ReadRecord adds the member's key to it on the way out.
 */
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/record.h"
#include "platform/json/text_writer.h"

namespace Platform::Json {

// Segments are added while the exception travels outwards, innermost first, so they are joined
// from the back. A segment that starts with '[' gets no dot: "[2]" followed by "items" reads
// "items[2]".
std::string DecodeError::Path() const {
  std::string path;
  for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) {
    if (!path.empty() && (*it)[0] != '[') path += '.';
    path += *it;
  }
  return path;
}

void Fail(std::string message) { throw DecodeError(std::move(message)); }

// Unlike Fail, passes true and an inner exception on to DecodeError; the key failures below use
// it.
void FailExact(std::string message, std::exception_ptr inner) {
  throw DecodeError(std::move(message), true, std::move(inner));
}

std::string_view KindOf(const Document& value) {
  DocumentReader reader(value);
  return KindName(reader.Kind());
}

void FailKind(std::string_view expected, ValueKind kind, std::string_view type_name) {
  Fail("Expected " + std::string(expected) + " for " + std::string(type_name) + ", got " +
       std::string(KindName(kind)) + ".");
}

void FailKind(std::string_view expected, const Document& value, std::string_view type_name) {
  DocumentReader reader(value);
  FailKind(expected, reader.Kind(), type_name);
}

void FailNull(std::string_view type_name) {
  Fail("Null is not a value of " + std::string(type_name) + ".");
}

namespace detail {

void FailIntegerKey(std::string_view text, std::string_view type_name) {
  FailExact(Text::FormatIndexed("failed to parse json property {0} into {1}", {std::string(text), std::string(type_name)}));
}

void FailEnumKey(std::string_view text) {
  std::string key = ValidUtf8(text);
  FailExact("failed to parse json property " + key,
            std::make_exception_ptr(ArgumentException("Requested value '" + key + "' was not found.")));
}

// Only logs, so reading goes on without the element. The message gives its type and position.
void WarnNullElementDropped(std::string_view type_name, size_t index) {
  Log::Warning("A null element of a list of " + std::string(type_name) + " was left out (index " +
               std::to_string(index) + ").");
}

// The key comes from the document, so it goes through ValidUtf8 first, and both the message and
// the inner exception use the result.
void FailDuplicateKey(std::string_view text) {
  std::string key = ValidUtf8(text);
  FailExact("failed to parse json property " + key,
            std::make_exception_ptr(ArgumentException("An item with the same key has already been added. Key: " + key)));
}

namespace {

[[noreturn]] void FailRequired(std::string_view json_name, std::string_view type_name) {
  Fail("Required property '" + std::string(json_name) + "' of " + std::string(type_name) + " not found in JSON.");
}

[[noreturn]] void FailRange(const std::string& value, std::string_view type_name) {
  Fail("Value " + value + " is out of range for " + std::string(type_name) + ".");
}

}  // namespace

// Only the first letter changes: "PlayerId" becomes "playerId", but "URLPath" becomes "uRLPath".
std::string JsonName(std::string_view member, NameStyle style) {
  std::string name(member);
  if (style == NameStyle::LowerFirst && !name.empty()) name[0] = Text::ToLowerAscii(name[0]);
  return name;
}

// Has to fold case just as FoldedEqual does: names that compare equal must hash equal, or the
// folded table would miss them.
size_t NameIndex::FoldedHash::operator()(std::string_view s) const noexcept {
  size_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(Text::ToLowerAscii(c))) * 1099511628211ULL;
  return h;
}

bool NameIndex::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return Text::EqualsIgnoreCaseAscii(a, b);
}

void NameIndex::Build(const std::vector<std::string_view>& names) {
  exact_.reserve(names.size());
  folded_.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    // The first declared member wins a clash in either table.
    exact_.try_emplace(names[i], i);
    folded_.try_emplace(names[i], i);
  }
}

// The exact spelling goes first, so members that differ only in case stay apart. With "id" at 0
// and "ID" at 1, "ID" finds 1, while "Id" falls through to the folded table and finds 0, the first
// declared.
size_t NameIndex::Find(std::string_view key) const {
  if (auto it = exact_.find(key); it != exact_.end()) return it->second;
  if (auto it = folded_.find(key); it != folded_.end()) return it->second;
  return kNone;
}

void WriteRecord(const void* record, const RecordInfoBase& info, ValueWriter& out, const Rules& rules) {
  out.BeginObject(info.Fields().size());
  // Under Given the caller's rules hold, with each member's own settings on top, and names are
  // worked out again. Otherwise the names and rules stored in the table are used and the caller's
  // other rules are not looked at.
  if (rules.records == RecordRules::Given) {
    for (const FieldInfo& field : info.Fields()) {
      // A fresh copy for each field keeps one member's settings from reaching the next. Values
      // nested in the member do get them, since the copy is what its write function receives.
      Rules given = rules;
      if (field.own_int64) given.int64 = *field.own_int64;
      if (field.own_enums) given.enums = *field.own_enums;
      if (field.own_absent) given.absent = *field.own_absent;
      const void* member = field.Of(record);
      // Tested after the member's own setting has been applied, so that setting can override the
      // caller's rule in either direction.
      if (given.absent == AbsentMembers::Omit && field.functions.absent(member)) continue;
      out.Key(MemberName(field.own_name ? std::string(*field.own_name) : JsonName(field.member, given.names)));
      field.functions.write(member, out, given);
    }
    out.EndObject();
    return;
  }
  for (const FieldInfo& field : info.Fields()) {
    const void* member = field.Of(record);
    if (field.rules.absent == AbsentMembers::Omit && field.functions.absent(member)) continue;
    out.Key(field.name);
    field.functions.write(member, out, field.rules);
  }
  out.EndObject();
}

// The caller passes fresh when record is still in its initial state, which saves the reset. A null
// document value leaves the record in that state and returns before required members are checked.
void ReadRecord(ValueReader& in, void* record, const RecordInfoBase& info, std::string_view type_name, bool fresh) {
  if (!fresh) info.Reset(record);
  ValueKind kind = in.Kind();
  if (kind == ValueKind::Null) return;
  if (kind != ValueKind::Object) FailKind("an object", kind, type_name);
  const std::vector<FieldInfo>& fields = info.Fields();
  // Stays empty when no member is required, and the checks below are then skipped.
  std::vector<bool> seen;
  if (info.HasRequired()) seen.resize(fields.size());
  in.EnterObject();
  std::string_view key;
  size_t next = 0;  // members mostly come in declared order
  while (in.NextMember(key)) {
    // Compares with the expected member first and looks the key up only on a mismatch. With
    // members a, b, c and the keys "b", "c", the first is looked up and sets next to 2, so "c"
    // matches at once.
    const FieldInfo* field =
        next < fields.size() && fields[next].name.text == key ? &fields[next] : info.Find(key);
    if (!field) {
      // The value of an unknown key has to be consumed too, or the next NextMember would not start
      // at a key.
      in.Skip();
      continue;
    }
    next = static_cast<size_t>(field - fields.data()) + 1;
    try {
      field->functions.read(in, field->Of(record), field->rules);
    } catch (DecodeError& e) {
      // Each enclosing record adds its own key as the same exception passes through, which builds
      // up the path for DecodeError::Path.
      e.AddMember(key);
      throw;
    }
    // Marks presence and not content: a null counts as long as the member's read function accepted
    // it. next - 1 is the index of the field just read.
    if (!seen.empty()) seen[next - 1] = true;
  }
  // Reports the first missing member in declared order.
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i] && fields[i].required) FailRequired(fields[i].name.text, type_name);
}

bool ReadBoolean(ValueReader& in) {
  switch (in.Kind()) {
    case ValueKind::Boolean: return in.Boolean();
    case ValueKind::Null: FailNull(TypeFullName<bool>());
    default: FailKind("true or false", in.Kind(), TypeFullName<bool>());
  }
}

namespace {

// A whole number within [lower, upper) as a double, for the integer readers.
double WholeNumber(double value, double lower, double upper, std::string_view type_name) {
  // Infinity equals its own trunc, so it needs the separate finite test. 3.0 passes as a whole
  // number and 3.5 does not.
  if (!std::isfinite(value) || std::trunc(value) != value)
    Fail("Input " + DoubleText(value) + " is not a valid integer for " + std::string(type_name) + ".");
  // Has to come before the callers' casts, as converting a double that does not fit the integer
  // type is undefined.
  if (value < lower || value >= upper) FailRange(DoubleText(value), type_name);
  return value;
}

// The text itself stays out of the message: documents may carry personal data.
[[noreturn]] void FailIntegerText(std::string_view type_name) {
  Fail("Could not convert the string to " + std::string(type_name) + ": not a decimal integer in range.");
}

}  // namespace

// Needs min <= 0 <= max: the unsigned and text cases compare against max as unsigned and do not
// test positive values against min. Whole numbers are taken in integer, floating or text form.
int64_t ReadSigned(ValueReader& in, int64_t min, int64_t max, TypeNameOf name_of) {
  switch (in.Kind()) {
    case ValueKind::Number: {
      NumberValue n = in.Number();
      switch (n.type) {
        case NumberValue::Type::Integer:
          if (n.integer < min || n.integer > max) FailRange(std::to_string(n.integer), name_of());
          return n.integer;
        case NumberValue::Type::Unsigned:
          if (n.unsigned_integer > static_cast<uint64_t>(max)) FailRange(std::to_string(n.unsigned_integer), name_of());
          return static_cast<int64_t>(n.unsigned_integer);
        default:
          // Both bounds as doubles: the upper one (a power of two) is exact, so '<' is exact.
          return static_cast<int64_t>(
              WholeNumber(n.floating, static_cast<double>(min), static_cast<double>(max) + 1.0, name_of()));
      }
    }
    case ValueKind::String: {
      auto parsed = ParseIntegerText(in.String());
      if (!parsed) FailIntegerText(name_of());
      if (parsed->negative) {
        // The largest magnitude allowed for a negative number, worked out without negating min
        // itself, which would overflow for the smallest int64_t. For min -128 this is 127 + 1 =
        // 128.
        if (parsed->magnitude > static_cast<uint64_t>(-(min + 1)) + 1) FailIntegerText(name_of());
        // Subtracts 1 before negating and again after, because a magnitude of 2^63 does not fit
        // int64_t while its negative does. For 128 this is -127 - 1 = -128. Zero is split off
        // since 0 - 1 would wrap.
        return parsed->magnitude == 0 ? 0 : -static_cast<int64_t>(parsed->magnitude - 1) - 1;
      }
      if (parsed->magnitude > static_cast<uint64_t>(max)) FailIntegerText(name_of());
      return static_cast<int64_t>(parsed->magnitude);
    }
    case ValueKind::Null: FailNull(name_of());
    default: FailKind("a number", in.Kind(), name_of());
  }
}

uint64_t ReadUnsigned(ValueReader& in, uint64_t max, TypeNameOf name_of) {
  switch (in.Kind()) {
    case ValueKind::Number: {
      NumberValue n = in.Number();
      switch (n.type) {
        case NumberValue::Type::Integer:
          if (n.integer < 0 || static_cast<uint64_t>(n.integer) > max) FailRange(std::to_string(n.integer), name_of());
          return static_cast<uint64_t>(n.integer);
        case NumberValue::Type::Unsigned:
          if (n.unsigned_integer > max) FailRange(std::to_string(n.unsigned_integer), name_of());
          return n.unsigned_integer;
        default:
          // The upper bound is exclusive: for a max of 255 it is 256.0, so 255.0 passes and 256.0
          // is out of range.
          return static_cast<uint64_t>(WholeNumber(n.floating, 0.0, static_cast<double>(max) + 1.0, name_of()));
      }
    }
    case ValueKind::String: {
      auto parsed = ParseIntegerText(in.String());
      // A minus sign is accepted on zero only: "-0" reads as 0 and "-1" fails.
      if (!parsed || (parsed->negative && parsed->magnitude != 0) || parsed->magnitude > max) FailIntegerText(name_of());
      return parsed->negative ? 0 : parsed->magnitude;
    }
    case ValueKind::Null: FailNull(name_of());
    default: FailKind("a number", in.Kind(), name_of());
  }
}

double ReadFloating(ValueReader& in, bool single, TypeNameOf name_of) {
  double value = 0;
  switch (in.Kind()) {
    case ValueKind::Number: {
      NumberValue n = in.Number();
      value = n.type == NumberValue::Type::Integer    ? static_cast<double>(n.integer)
              : n.type == NumberValue::Type::Unsigned ? static_cast<double>(n.unsigned_integer)
                                                      : n.floating;
      break;
    }
    case ValueKind::String: {
      // The texts a float that is not a number is written as.
      std::string_view text = in.String();
      // Only these three spellings are taken; a number written as text, such as "1.5", fails here
      // although the integer readers accept digits in a string.
      if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
      if (text == "Infinity") return std::numeric_limits<double>::infinity();
      if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
      FailKind("a number", ValueKind::String, name_of());
    }
    case ValueKind::Null: FailNull(name_of());
    default: FailKind("a number", in.Kind(), name_of());
  }
  // A float takes every number that rounds to a finite float: the largest one's shortest text
  // is a little above it.
  constexpr double kFloatOverflow = 0x1.ffffffp127;
  // The limit lies halfway between the largest float, 0x1.fffffep127, and 2^128. A value right on
  // it rounds up to infinity, hence >=. So 3.4028235e38 passes and 3.5e38 fails. Infinities are
  // let through.
  if (single && std::isfinite(value) && std::fabs(value) >= kFloatOverflow) FailRange(DoubleText(value), name_of());
  return value;
}

void WriteFloating(double value, bool single, ValueWriter& out) {
  // JSON numbers cannot express these values, so they are written as the strings that ReadFloating
  // takes back.
  if (std::isnan(value)) out.String("NaN");
  else if (std::isinf(value)) out.String(value > 0 ? "Infinity" : "-Infinity");
  else out.Float(single ? FloatAsWritten(static_cast<float>(value)) : value);
}

void ReadText(ValueReader& in, std::string& out) {
  // Text is a reference kind: null leaves it at its start (empty).
  switch (in.Kind()) {
    case ValueKind::String: out.assign(in.String()); return;
    case ValueKind::Null: out.clear(); return;
    default: FailKind("a string", in.Kind(), TypeFullName<std::string>());
  }
}

// Null is an error here, unlike in ReadText, and the message leaves the offending text out.
DateTime ReadDateTime(ValueReader& in) {
  ValueKind kind = in.Kind();
  if (kind == ValueKind::Null) FailNull("DateTime");
  if (kind != ValueKind::String) FailKind("an ISO 8601 text", kind, "DateTime");
  auto parsed = DateTime::ParseIso8601(in.String());
  if (!parsed) Fail("Could not convert the string to DateTime: not ISO 8601.");
  return *parsed;
}

}  // namespace detail

// Starts each field from the family's rules and lays the spec's own settings over them. The own_
// members also keep those settings unmerged, because WriteRecord has to apply them to the caller's
// rules under RecordRules::Given.
RecordInfoBase::RecordInfoBase(const Rules& family, void (*reset)(void*), std::initializer_list<FieldSpec> specs)
    : family_(family), reset_(reset) {
  fields_.reserve(specs.size());
  for (const auto& spec : specs) {
    FieldInfo field;
    field.member = spec.member;
    field.name = MemberName(spec.name ? std::string(*spec.name) : detail::JsonName(spec.member, family.names));
    field.rules = family;
    if (spec.int64) field.rules.int64 = *spec.int64;
    if (spec.enums) field.rules.enums = *spec.enums;
    if (spec.absent) field.rules.absent = *spec.absent;
    field.required = spec.required;
    field.own_name = spec.name;
    field.own_int64 = spec.int64;
    field.own_enums = spec.enums;
    field.own_absent = spec.absent;
    has_required_ = has_required_ || spec.required;
    field.address = spec.address;
    field.functions = spec.functions;
    fields_.push_back(std::move(field));
  }
  // The views are taken from the elements of fields_ once all are in place; a view into the local
  // field would not survive its move into the vector.
  std::vector<std::string_view> names;
  names.reserve(fields_.size());
  for (const auto& f : fields_) names.push_back(f.name.text);
  index_.Build(names);
}

}  // namespace Platform::Json
