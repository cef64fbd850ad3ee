// What the RPC client sends its calls through.
#pragma once

#include <cstdint>
#include <string>

#include "platform/async/task.h"

namespace Korvane::RPC {

class RPCTransport {
 public:
  virtual ~RPCTransport() = default;
  // POSTs payload (JSON text) to path, relative to the server, and gives the reply body.
  // timeoutMS of 1 or more limits the call; under 1 there is no limit of its own.
  virtual Platform::Task<std::string> Call(std::string path, std::string payload, int32_t timeoutMS) = 0;
};

}  // namespace Korvane::RPC
