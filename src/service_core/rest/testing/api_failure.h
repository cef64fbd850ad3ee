// Awaiting a REST operation in a test: run frames until its task ends, then take its value or
// its ApiException.
//
//   auto e = ApiFailureOf(engine, client.UtcNowAsync());
//   EXPECT_EQ(e.StatusCode(), -100);
#pragma once

#include <gtest/gtest.h>

#include "platform/async/task.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core::Testing {

template <typename T>
const Platform::Task<T>& Finish(Platform::Testing::TestEngine& engine, const Platform::Task<T>& task) {
  EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); })) << "the operation did not end";
  return task;
}

// The operation's ApiException; a test failure (and an empty exception) when it ended
// otherwise.
template <typename T>
Errors::ApiException<Errors::ErrorResponse> ApiFailureOf(Platform::Testing::TestEngine& engine,
                                                         const Platform::Task<T>& task) {
  Finish(engine, task);
  try {
    task.Result();
    ADD_FAILURE() << "the operation succeeded";
  } catch (const Errors::ApiException<Errors::ErrorResponse>& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "not an ApiException: " << e.what();
  }
  return Errors::ApiException<Errors::ErrorResponse>("none", 0, std::nullopt, std::nullopt, nullptr);
}

}  // namespace Korvane::Services::Core::Testing
