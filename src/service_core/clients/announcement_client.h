// The announcement service: every announcement, in the order the service lists them. The
// service core makes the one instance on first use (base URL "", the shared HTTP client) and
// keeps the ones whose window holds the server time; the client passes them all on.
//
//   AnnouncementClient client("", http);
//   std::vector<AnnouncementOpenAPIModel> all = co_await client.AnnouncementsAsync();
//
// Refuses to send while the device reports no network; otherwise the platform-service client
// shape of service_core/rest/platform_service_client.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/guid.h"
#include "platform/json/enum_names.h"
#include "platform/json/guid_json.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::Announcement::V1 {

// What an announcement's payload is.
enum class AnnouncementMultiLangKind : int32_t { Text = 0, Link = 1, Html = 2, HtmlPage = 3 };
JSON_ENUM(AnnouncementMultiLangKind, Text, Link, Html, HtmlPage);

// The value members may be absent (then zero, the all-zero GUID, the zero instant, Text); a
// JSON null in any of them fails the whole reply.
struct AnnouncementOpenAPIModel {
  Platform::Guid Id{};
  int32_t AnnouncementKind = 0;
  int32_t Priority = 0;
  // ISO 8601 with its offset; absent: the zero instant, before any server time.
  Platform::DateTime AvailableSince{};
  // Absent or null: no end.
  std::optional<Platform::DateTime> AvailableUntil{};
  std::optional<std::string> MinimumGameVersion{};
  V1::AnnouncementMultiLangKind AnnouncementMultiLangKind = V1::AnnouncementMultiLangKind::Text;
  std::optional<std::string> Title{};
  std::optional<std::string> Payload{};
};
SERVICE_RECORD(AnnouncementOpenAPIModel, Id, AnnouncementKind, Priority, AvailableSince, AvailableUntil,
               MinimumGameVersion, AnnouncementMultiLangKind, Title, Payload);

class AnnouncementClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // GET "/Announcement/Announcements": a JSON array.
  Platform::Task<std::vector<AnnouncementOpenAPIModel>> AnnouncementsAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Announcement::V1
