// Result values of the features: a success with data or a failure with an error value, given
// back instead of thrown.
//
//   std::shared_ptr<IResult<Config, Failure<FetchError>>> r = Result<Config, Failure<FetchError>>::Ok(config);
//   if (r->IsOk()) use(r->Data());
//   auto names = r->Map<std::string>([](const Config& c) { return c.Name; });
//   auto result = co_await FromHttpRequest<Reply, ApiException<ErrorResponse>>(client.CallAsync());
//
// A success carries its data and a default error; a failure its error and default data.
// Unwrap of a failure throws Result<T, TE>::ResultException with the error (and of a result made
// by neither, InvalidOperationException); UnwrapOr never throws. Named result types derive from Result<T, TE> and add nothing.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/async/task.h"
#include "platform/base/errors.h"
#include "platform/json/enum_names.h"
#include "platform/json/type_name.h"

namespace Korvane::Services::Core {

template <typename T, typename TE>
class Result;

namespace detail {

template <typename E>
concept HasToString = requires(const E& e) {
  { e.ToString() } -> std::convertible_to<std::string>;
};

// The text of an error value: an enumeration's member name, a record's own text, a text, an
// exception's description; "unknown error" for an empty pointer or optional.
template <typename E>
std::string ErrorText(const E& error) {
  if constexpr (std::is_same_v<E, std::exception_ptr>) {
    return error ? Platform::DescribeException(error) : std::string("unknown error");
  } else if constexpr (std::is_enum_v<E>) {
    if constexpr (Platform::Json::NamedEnum<E>) {
      if (auto name = Platform::Json::EnumName(error)) return std::string(*name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(error));
  } else if constexpr (std::is_convertible_v<const E&, std::string>) {
    return std::string(error);
  } else if constexpr (std::is_arithmetic_v<E>) {
    return std::to_string(error);
  } else if constexpr (requires { error.has_value(); *error; }) {
    return error.has_value() ? ErrorText(*error) : std::string("unknown error");
  } else if constexpr (requires { static_cast<bool>(error); error.get(); }) {
    return error ? ErrorText(*error) : std::string("unknown error");
  } else if constexpr (HasToString<E>) {
    return error.ToString();
  } else if constexpr (std::is_base_of_v<std::exception, E>) {
    return error.what();
  } else {
    return Platform::TypeFullName<E>();
  }
}

template <typename E>
bool IsNullError(const E& error) {
  if constexpr (std::is_same_v<E, std::exception_ptr>) return !error;
  else if constexpr (requires { static_cast<bool>(error); error.get(); }) return !error;
  else return false;
}

}  // namespace detail

template <typename T, typename TE>
class IResult {
 public:
  virtual ~IResult() = default;
  virtual bool IsOk() const = 0;
  virtual T UnwrapOr(T defaultValue) const = 0;
  virtual T Unwrap() const = 0;
  virtual const TE& Error() const = 0;
  virtual void SetError(TE error) = 0;
  virtual const T& Data() const = 0;
  virtual void SetData(T data) = 0;

  // A success of f(Data()), or a failure with the same error (f is not called). Exceptions of
  // f propagate.
  template <typename TR, typename F>
  std::shared_ptr<IResult<TR, TE>> Map(F&& f) const;
};

template <typename T, typename TE>
class Result : public IResult<T, TE> {
 public:
  class ResultException : public Platform::Exception {
   public:
    explicit ResultException(TE error) : Platform::Exception(detail::ErrorText(error)), error_(std::move(error)) {}
    const char* TypeName() const noexcept override { return "ResultException"; }
    const TE& Error() const noexcept { return error_; }

   private:
    TE error_;
  };

  Result() = default;

  static std::shared_ptr<IResult<T, TE>> Ok(T data) {
    auto result = std::make_shared<Result>();
    result->ok_ = true;
    result->data_ = std::move(data);
    return result;
  }
  // ArgumentNullException for a null error: a failure always says what failed.
  static std::shared_ptr<IResult<T, TE>> Err(TE error) {
    if (detail::IsNullError(error)) throw Platform::ArgumentNullException("A failure needs an error.", "error");
    auto result = std::make_shared<Result>();
    result->ok_ = false;
    result->error_ = std::move(error);
    return result;
  }

  bool IsOk() const override { return ok_; }
  T UnwrapOr(T defaultValue) const override { return ok_ ? data_ : std::move(defaultValue); }
  // InvalidOperationException for a result made by neither Ok nor Err: it has nothing to give.
  T Unwrap() const override {
    if (ok_) return data_;
    if (!error_) throw Platform::InvalidOperationException("The result was made by neither Ok nor Err: it holds no data and no error.");
    throw ResultException(*error_);
  }
  // A success has TE's default; InvalidOperationException when TE has none.
  const TE& Error() const override {
    if (error_) return *error_;
    if constexpr (std::is_default_constructible_v<TE>) {
      static const TE none{};
      return none;
    } else {
      throw Platform::InvalidOperationException("A successful result has no error.");
    }
  }
  void SetError(TE error) override { error_ = std::move(error); }
  const T& Data() const override { return data_; }
  void SetData(T data) override { data_ = std::move(data); }

 private:
  bool ok_ = false;
  std::optional<TE> error_;
  T data_{};
};

template <typename T, typename TE>
template <typename TR, typename F>
std::shared_ptr<IResult<TR, TE>> IResult<T, TE>::Map(F&& f) const {
  if (IsOk()) return Result<TR, TE>::Ok(std::forward<F>(f)(Data()));
  return Result<TR, TE>::Err(Error());
}

// The error value of feature results.
template <typename T>
class Failure {
 public:
  T Error{};
  std::string Description{};
  std::map<std::string, std::string> Details{};
  std::exception_ptr Exception{};

  // "Failure: " + error text + "\r\n" + (message + "\r\n" + description of the exception, when
  // there is one). Description and Details are not part of it.
  std::string ToString() const {
    std::string exception_text;
    if (Exception) {
      const std::exception* e = Platform::UnwrapException(Exception);
      exception_text = std::string(e ? e->what() : "unknown exception") + "\r\n" + Platform::DescribeException(Exception);
    }
    return Platform::TypeShortName<Failure>() + ": " + detail::ErrorText(Error) + "\r\n" + exception_text;
  }
};

// The light answer of the SDK HTTP client: Ok with Data, or not Ok with ErrorCode.
template <typename T, typename E>
struct HttpResult {
  bool Ok = false;
  E ErrorCode{};
  T Data{};
};

// The request's value as a success; a failure of type TE (or derived) as Err; any other failure
// fails the returned task. Resumes where the caller awaits.
template <typename T, typename TE>
Platform::Task<std::shared_ptr<IResult<T, TE>>> FromHttpRequest(Platform::Task<T> request) {
  std::optional<TE> failure;
  try {
    T value = co_await request;
    co_return Result<T, TE>::Ok(std::move(value));
  } catch (const TE& e) {
    failure.emplace(e);
  }
  co_return Result<T, TE>::Err(std::move(*failure));
}

}  // namespace Korvane::Services::Core
