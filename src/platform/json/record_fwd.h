// Declares a record without its member table, for headers of records whose field list lives
// in one .cpp file (record.h, "Records declared in a header"). Costs the including file
// nothing of the codec.
#pragma once

namespace Platform::Json {

// Names the type T in overloads found by argument-dependent lookup (records, enumerations and
// converters declare their hooks on Tag<T> in their own namespace).
template <typename T>
struct Tag {};

template <typename R>
class RecordInfo;
}  // namespace Platform::Json

#define JSON_RECORD_DECLARE(T) \
  const ::Platform::Json::RecordInfo<T>& KorvaneJsonDescribe(::Platform::Json::Tag<T>)
