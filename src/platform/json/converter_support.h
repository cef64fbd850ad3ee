// Helpers for converters (record.h, With<C>): a look at a member before choosing how to read,
// and members declared as pointers to a polymorphic base over a closed list of concrete types.
// Included at the end of codec_impl.h, whose declarations it uses.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Platform::Json {

// The text of member key when in is an object that has it as a string; for converters that
// look at a member before they choose how to read.
inline std::optional<std::string_view> StringMember(const Document& in, std::string_view key) {
  if (!in.is_object()) return std::nullopt;
  auto it = in.find(key);
  if (it == in.end() || !it->is_string()) return std::nullopt;
  return std::string_view(*it->get_ptr<const Document::string_t*>());
}

// A converter for members declared as std::shared_ptr<Base> over a closed list of concrete
// types. Writing takes the object's dynamic type (the first of Concrete... it is); reading
// builds the concrete type the converter's own selection picks, never a type named by the data.
//
//   struct GrantTypeConverter {
//     using Types = Platform::Json::Polymorphic<IGrantType, PasswordAuthGrantType, NativeAuthGrantType>;
//     static void Write(const std::shared_ptr<IGrantType>& v, Document& out, const Rules& r) { Types::Write(v, out, r); }
//     static void Read(const Document& in, std::shared_ptr<IGrantType>& out, const Rules& r) {
//       out = StringMember(in, "type") == "Password" ? Types::Read<PasswordAuthGrantType>(in, r)
//                                                    : Types::Read<NativeAuthGrantType>(in, r);
//     }
//   };
//   inline GrantTypeConverter KorvaneJsonConverter(Platform::Json::Tag<std::shared_ptr<IGrantType>>) { return {}; }
template <typename Base, typename... Concrete>
struct Polymorphic {
  static_assert((std::is_base_of_v<Base, Concrete> && ...), "every concrete type derives from Base");

  static void Write(const std::shared_ptr<Base>& value, Document& out, const Rules& rules) {
    if (!value) {
      out = nullptr;
      return;
    }
    bool written = (TryWrite<Concrete>(value, out, rules) || ...);
    if (!written) out = Document::object();  // a type outside the list carries nothing
  }
  // Reads in as C; JSON null gives a null pointer.
  template <typename C>
  static std::shared_ptr<Base> Read(const Document& in, const Rules& rules) {
    static_assert((std::is_same_v<C, Concrete> || ...), "C is one of the known concrete types");
    if (in.is_null()) return nullptr;
    auto made = std::make_shared<C>();
    ReadValue(in, *made, rules);
    return made;
  }

 private:
  template <typename C>
  static bool TryWrite(const std::shared_ptr<Base>& value, Document& out, const Rules& rules) {
    const auto* concrete = dynamic_cast<const C*>(value.get());
    if (!concrete) return false;
    WriteValue(*concrete, out, rules);
    return true;
  }
};

}  // namespace Platform::Json
