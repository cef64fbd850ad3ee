// An agent's error, as the account agents report a failed login.
#pragma once

#include <exception>
#include <string>

namespace Halvern::Sdk::Agent::Param {

struct SdkError {
  explicit SdkError(std::string errorCode, std::string message = {},
                    std::exception_ptr exception = nullptr)
      : errorCode(std::move(errorCode)), message(std::move(message)), exception(std::move(exception)) {}

  std::string errorCode;
  std::string message;  // empty, never absent, when not given
  std::exception_ptr exception;
};

}  // namespace Halvern::Sdk::Agent::Param
