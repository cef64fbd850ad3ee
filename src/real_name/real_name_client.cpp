#include "real_name/real_name_client.h"

#include "platform/base/log.h"
#include "real_name/login_adapter.h"

namespace Korvane::RealName::Client {

RealNameClient::RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient,
                               std::optional<std::string> baseUrl)
    : RealNameClient(httpClient, std::make_shared<Idcheck::V1::IdcheckClient>(std::move(baseUrl), httpClient)) {}

RealNameClient::RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient,
                               std::shared_ptr<Idcheck::V1::IdcheckClient> client)
    : Client(std::move(client)), _httpClient(std::move(httpClient)) {
  LoginAdapter = std::make_unique<Adapter::LoginAdapter>(this);
}

RealNameClient::~RealNameClient() = default;

void RealNameClient::SetRunTimeRealNameInfo(Model::RealNameInfo info) {
  Platform::Log::Info("[MT] Set RunTimeRealNameInfo");
  _currentRealNameInfo = std::move(info);
}

void RealNameClient::ClearRunTimeRealNameInfo() {
  Platform::Log::Info("[MT] Clear RunTimeRealNameInfo");
  _currentRealNameInfo.reset();
}

}  // namespace Korvane::RealName::Client
