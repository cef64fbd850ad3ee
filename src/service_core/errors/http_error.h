// The JSON error body of a failed SDK HTTP call: {"errorCode": 42, "message": "...", "ok": false},
// read with the default rules (names as declared, matched exactly first, then in any letter
// case; members the body lacks keep their defaults).
#pragma once

#include <string>

#include "platform/json/record.h"

namespace Korvane::Services::Core {

template <typename T>
struct HttpError {
  T errorCode{};
  std::string message{};
  bool ok = false;
};

template <typename T>
const ::Platform::Json::RecordInfo<HttpError<T>>& KorvaneJsonDescribe(::Platform::Json::Tag<HttpError<T>>) {
  using R = HttpError<T>;
  static const ::Platform::Json::RecordInfo<R> info(
      ::Platform::Json::kDefaultRules,
      {::Platform::Json::detail::MakeField<R, &R::errorCode>("errorCode"),
       ::Platform::Json::detail::MakeField<R, &R::message>("message"),
       ::Platform::Json::detail::MakeField<R, &R::ok>("ok")});
  return info;
}

}  // namespace Korvane::Services::Core
