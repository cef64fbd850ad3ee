// A transport call that got an HTTP reply outside 200-299. Its message is the status's name
// ("NotFound"), or the number when the status has no name.
#pragma once

#include <string>

#include "platform/base/errors.h"
#include "platform/http/http_status.h"

namespace Korvane::RPC {

class RPCHttpRequestException : public Platform::Exception {
 public:
  RPCHttpRequestException(int statusCode, std::string data)
      : Platform::Exception(Platform::Http::StatusNameOrNumber(statusCode)),
        status_code_(statusCode),
        data_(std::move(data)) {}
  const char* TypeName() const noexcept override { return "RPCHttpRequestException"; }

  int StatusCode() const noexcept { return status_code_; }
  // The reply body.
  const std::string& Data() const noexcept { return data_; }

 private:
  int status_code_;
  std::string data_;
};

}  // namespace Korvane::RPC
