/*
 * Fetches the announcement list with one GET through the inherited Send; nothing is filtered or
 * sorted here.
 */
#include "service_core/clients/announcement_client.h"

namespace Korvane::Announcement::V1 {

Platform::Task<std::vector<AnnouncementOpenAPIModel>> AnnouncementClient::AnnouncementsAsync(
    Platform::CancellationToken ct) {
  return Send<std::vector<AnnouncementOpenAPIModel>>({"GET", "/Announcement/Announcements"}, std::move(ct));
}

}  // namespace Korvane::Announcement::V1
