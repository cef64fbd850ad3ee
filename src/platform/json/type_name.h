// Full and short type names in the dotted form the system prints them in: the record
// Korvane::Services::Emberwake::ChestItem is "Korvane.Services.Emberwake.ChestItem" (short name
// "ChestItem"), and the built-in value types carry the names the wire texts have always used
// ("int32", "string", ...). Used by error texts, file names and object names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

namespace detail {
template <typename T>
constexpr std::string_view RawTypeName() {
  return __PRETTY_FUNCTION__;
}
// The T of a RawTypeName() text, with "::" turned into ".".
std::string DottedTypeName(std::string_view pretty_function);
std::string ShortTypeName(std::string_view full_name);
}  // namespace detail

template <typename T>
const std::string& TypeFullName() {
  static const std::string name = [] {
    if constexpr (std::is_same_v<T, bool>) return std::string("bool");
    else if constexpr (std::is_same_v<T, signed char>) return std::string("int8");
    else if constexpr (std::is_same_v<T, unsigned char>) return std::string("uint8");
    else if constexpr (std::is_same_v<T, int16_t>) return std::string("int16");
    else if constexpr (std::is_same_v<T, uint16_t>) return std::string("uint16");
    else if constexpr (std::is_same_v<T, int32_t>) return std::string("int32");
    else if constexpr (std::is_same_v<T, uint32_t>) return std::string("uint32");
    else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) return std::string("int64");
    else if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, unsigned long long>) return std::string("uint64");
    else if constexpr (std::is_same_v<T, float>) return std::string("float");
    else if constexpr (std::is_same_v<T, double>) return std::string("double");
    else if constexpr (std::is_same_v<T, std::string>) return std::string("string");
    else return detail::DottedTypeName(detail::RawTypeName<T>());
  }();
  return name;
}

// The last dotted part of the full name, without template arguments.
template <typename T>
const std::string& TypeShortName() {
  static const std::string name = detail::ShortTypeName(TypeFullName<T>());
  return name;
}

}  // namespace Platform
