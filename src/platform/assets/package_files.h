// Inside the asset packages: fetching a package's files from its download root or a local
// folder, and the private cache folders. Not for use outside platform/assets.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/async/task.h"

namespace Platform::Assets::detail {

// InvalidOperationException unless url is https://, or http:// or file:// while the trust
// settings allow insecure roots.
void CheckRemoteUrl(const std::string& url);
// The body of url on the thread pool. Fails with what the HTTP layer raises, HttpRequestException
// for a status other than 200, IOException / FileNotFoundException for a file:// URL. With
// expected_size (a signed size) no other size is read: a reply that declares another, or whose
// body grows past it, ends at once (HttpRequestException), and a local file of another size is
// not read (IOException).
Task<std::string> FetchUrl(std::string url, std::chrono::milliseconds timeout,
                           std::optional<uint64_t> expected_size = std::nullopt);
// A local file's bytes on the thread pool; IOException, before reading, when expected_size is
// given and the file has another.
Task<std::string> ReadLocal(std::string path, std::optional<uint64_t> expected_size = std::nullopt);

}  // namespace Platform::Assets::detail
