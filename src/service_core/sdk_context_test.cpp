#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/android/default_android_side.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/http/http_client.h"
#include "service_core/client_language.h"
#include "service_core/native_adapter.h"
#include "service_core/sdk_context.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core {
namespace {

using Platform::Application;
using Platform::Http::HttpClient;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using Header = std::pair<std::string, std::string>;

class SdkContextTest : public ::testing::Test {
 protected:
  SdkContextTest() {
    Platform::Android::InstallDefaultAndroidSide({.android_id = "aid-1", .announce_agents = false});
    Application::SetCultureName("en-US");
    server.Reply("/p", 200, "");
    client->SetBaseAddress(server.BaseUrl() + "/");
  }

  // The header lines of one request as the server read them, without the ones the HTTP
  // layer adds of its own (Host, Accept-Encoding).
  std::vector<Header> SentHeaders() {
    server.ClearRequests();
    auto reply = client->GetAsync("p");
    EXPECT_TRUE(engine.RunUntil([&] { return reply.IsCompleted(); }));
    auto requests = server.Requests();
    EXPECT_EQ(requests.size(), 1u);
    std::vector<Header> headers;
    if (requests.empty()) return headers;
    auto lines = Platform::Text::Split(requests[0].raw_head, "\r\n");
    for (size_t i = 1; i < lines.size(); ++i) {
      auto colon = lines[i].find(':');
      if (colon == std::string::npos) continue;
      std::string name = lines[i].substr(0, colon);
      if (name == "Host" || name == "Accept-Encoding") continue;
      headers.emplace_back(name, std::string(Platform::Text::Trim(lines[i].substr(colon + 1))));
    }
    return headers;
  }

  std::string Default(std::string_view name) { return client->DefaultHeaders().Snapshot()->First(name); }

  TestEngine engine;
  RawHttpServer server;
  std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>();
  LogCapture logs;
};

TEST_F(SdkContextTest, PrepareHttpClientSendsTheIdentityHeadersInOrder) {
  auto context = SdkContext::From("d-1", "ChineseSimplified", "1.4.0", "7", "");
  EXPECT_EQ(context->PrepareHttpClient(client), client);
  EXPECT_EQ(context->HttpClient(), client);
  EXPECT_THAT(SentHeaders(), ::testing::ElementsAre(Header{"x-distro-id", "d-1"}, Header{"x-unique-id", "aid-1"},
                                                    Header{"x-locale", "en-US"}, Header{"x-game-version", "1.4.0"},
                                                    Header{"x-game-id", "7"}, Header{"x-sdk-version", "1.19.20.0"},
                                                    Header{"Accept-Language", "zh-Hans-US, en-US"},
                                                    Header{"x-game-lang", "ChineseSimplified"}));

  // With a delivery platform, and a token set before the client was prepared.
  auto other = std::make_shared<HttpClient>();
  other->SetBaseAddress(server.BaseUrl() + "/");
  client = other;
  auto second = SdkContext::From("d-2", "Japanese", "2.0.1", "8", "gp");
  second->SetToken("tok-1");
  second->PrepareHttpClient(client);
  EXPECT_THAT(SentHeaders(),
              ::testing::ElementsAre(Header{"x-distro-id", "d-2"}, Header{"x-unique-id", "aid-1"},
                                     Header{"x-locale", "en-US"}, Header{"x-game-version", "2.0.1"},
                                     Header{"x-game-id", "8"}, Header{"x-delivery-platform", "gp"},
                                     Header{"x-sdk-version", "1.19.20.0"}, Header{"Accept-Language", "ja-US, en-US"},
                                     Header{"x-game-lang", "Japanese"}, Header{"Authorization", "Bearer tok-1"}));
}

TEST_F(SdkContextTest, SettersReplaceTheirHeaderAtOnce) {
  auto context = SdkContext::From("d-1", "English", "1.0.0", "7", "");
  context->PrepareHttpClient(client);
  auto& headers = client->DefaultHeaders();

  context->SetDeliveryPlatform("gp");
  EXPECT_EQ(headers.Values("x-delivery-platform"), std::vector<std::string>{"gp"});
  context->SetDeliveryPlatform("");
  EXPECT_FALSE(headers.Contains("x-delivery-platform"));

  context->SetToken("abc.def");
  EXPECT_EQ(headers.Values("Authorization"), std::vector<std::string>{"Bearer abc.def"});
  context->SetToken("");
  EXPECT_FALSE(headers.Contains("Authorization"));

  context->SetDistroId("first");
  context->SetDistroId("second");
  EXPECT_EQ(headers.Values("x-distro-id"), std::vector<std::string>{"second"});
  context->SetUniqueId("u-2");
  context->SetLocale("fr-FR");
  context->SetGameVersion("3.2.1");
  context->SetGameId("99");
  context->SetSDKVersion("1.2.3.4");
  EXPECT_THAT(SentHeaders(), ::testing::IsSupersetOf({Header{"x-distro-id", "second"}, Header{"x-unique-id", "u-2"},
                                                       Header{"x-locale", "fr-FR"}, Header{"x-game-version", "3.2.1"},
                                                       Header{"x-game-id", "99"}, Header{"x-sdk-version", "1.2.3.4"}}));
  EXPECT_EQ(context->DistroId(), "second");
  EXPECT_EQ(context->Token(), "");
}

TEST_F(SdkContextTest, GameLanguageDrivesAcceptLanguage) {
  auto context = SdkContext::From("d", "English", "1.0.0", "7", "");
  context->PrepareHttpClient(client);
  struct Case {
    const char* game_lang;
    const char* accept_language;
  };
  const Case cases[] = {
      {"Japanese", "ja-US, en-US"},
      {"Thai", "th-US, en-US"},
      {"ChineseTraditional", "zh-Hant-US, en-US"},
      {"FarsiIran", "fa-IR, en-US"},  // a tag with its own region goes as it is
      {"ArabicEgypt", "ar-EG, en-US"},
      {"4", "ja-US, en-US"},          // a member's number
      {"Unknown", "en-US"},           // names no game language: the device entry only
      {"japanese", "en-US"},          // names must match exactly
      {"99", "en-US"},                // a number without a tag
  };
  for (const auto& c : cases) {
    context->SetGameLang(c.game_lang);
    EXPECT_EQ(Default("Accept-Language"), c.accept_language) << c.game_lang;
    EXPECT_EQ(Default("x-game-lang"), c.game_lang);
  }
  EXPECT_THAT(SentHeaders(), ::testing::IsSupersetOf({Header{"Accept-Language", "en-US"}, Header{"x-game-lang", "99"}}));

  // The device's region follows the culture; a device entry that is no language range is left out.
  Application::SetCultureName("pt-BR");
  context->SetGameLang("Korean");
  EXPECT_EQ(Default("Accept-Language"), "ko-BR, pt-BR");
  Application::SetCultureName("");
  context->SetGameLang("Unknown");
  EXPECT_FALSE(client->DefaultHeaders().Contains("Accept-Language"));
  EXPECT_EQ(Default("x-game-lang"), "Unknown");
}

TEST_F(SdkContextTest, FromChecksAndCutsTheVersion) {
  struct Case {
    const char* version;
    const char* game_version;
    bool error_line;
  };
  const Case cases[] = {
      {"1.4.0_mitest", "1.4.0", false},
      {"1.4.0", "1.4.0", false},
      {"1.4", "1.4", true},
      {"1.4_mitest", "1.4", true},  // checked before the cut
      {"1.2.3.4", "1.2.3.4", true},
  };
  for (const auto& c : cases) {
    logs.Clear();
    auto context = SdkContext::From("d", "English", c.version, "7", "gp");
    EXPECT_EQ(context->GameVersion(), c.game_version) << c.version;
    EXPECT_EQ(logs.Count(Platform::LogType::Error, "Game version must be in x.x.x format,ex 1.0.0"), c.error_line ? 1u : 0u)
        << c.version;
  }
  auto context = SdkContext::From("d-9", "German", "1.0.0", "42", "gp");
  EXPECT_EQ(context->DistroId(), "d-9");
  EXPECT_EQ(context->GameLang(), "German");
  EXPECT_EQ(context->GameId(), "42");
  EXPECT_EQ(context->DeliveryPlatform(), "gp");
  EXPECT_EQ(context->Locale(), "en-US");
  EXPECT_EQ(context->UniqueId(), "aid-1");
  EXPECT_EQ(context->SDKVersion(), "1.19.20.0");
  EXPECT_EQ(context->Token(), "");
  EXPECT_EQ(context->HttpClient(), nullptr);
}

TEST_F(SdkContextTest, ValuesThatWouldBreakAHeaderAreRefused) {
  auto context = SdkContext::From("d", "English", "1.0.0", "7", "");
  context->PrepareHttpClient(client);
  context->SetToken("good");
  EXPECT_THROW(context->SetToken("x\r\nX-Injected: 1"), Platform::ArgumentException);
  EXPECT_THROW(context->SetGameLang("English\n"), Platform::ArgumentException);
  EXPECT_THROW(context->SetDistroId(std::string("d\0x", 3)), Platform::ArgumentException);
  EXPECT_EQ(context->Token(), "good");
  EXPECT_EQ(context->GameLang(), "English");
  auto sent = SentHeaders();
  EXPECT_THAT(sent, ::testing::Contains(Header{"Authorization", "Bearer good"}));
  EXPECT_THAT(sent, ::testing::Not(::testing::Contains(::testing::Key("X-Injected"))));
  EXPECT_THROW(context->PrepareHttpClient(nullptr), Platform::ArgumentNullException);
}

TEST_F(SdkContextTest, RequestsDuringSettersCarryTheOldOrTheNewValue) {
  auto context = SdkContext::From("a", "English", "1.0.0", "7", "");
  context->PrepareHttpClient(client);
  std::atomic<bool> stop{false};
  std::thread flipper([&] {
    for (int i = 0; !stop; ++i) {
      context->SetDistroId(i % 2 ? "a" : "b");
      context->SetGameLang(i % 2 ? "English" : "Thai");
    }
  });
  std::vector<Platform::Task<Platform::Http::HttpResponse>> replies;
  for (int i = 0; i < 20; ++i) replies.push_back(client->GetAsync("p"));
  EXPECT_TRUE(engine.RunUntil([&] {
    for (auto& r : replies)
      if (!r.IsCompleted()) return false;
    return true;
  }));
  stop = true;
  flipper.join();
  for (const auto& request : server.Requests()) {
    EXPECT_THAT(request.Header("x-distro-id").value_or("missing"), ::testing::AnyOf("a", "b"));
    EXPECT_THAT(request.Header("x-game-lang").value_or("missing"), ::testing::AnyOf("English", "Thai"));
    EXPECT_THAT(request.Header("Accept-Language").value_or("missing"), ::testing::AnyOf("en-US, en-US", "th-US, en-US"));
  }
}

TEST_F(SdkContextTest, GameLanguageToCultureName) {
  Application::SetUiCultureName("de-DE");
  EXPECT_EQ(SdkContext::ConvertSystemLanguageToGameLanguage("ChineseTraditional"), "zh-Hant");
  EXPECT_EQ(SdkContext::ConvertSystemLanguageToGameLanguage("FarsiIran"), "fa-IR");
  EXPECT_EQ(SdkContext::ConvertSystemLanguageToGameLanguage("16"), "th");
  EXPECT_EQ(SdkContext::ConvertSystemLanguageToGameLanguage("Klingon"), "de-DE");
  EXPECT_EQ(SdkContext::ConvertSystemLanguageToGameLanguage(""), "de-DE");
  EXPECT_EQ(Libs::Localization::LanguageIdTransformer::ClientLanguageToLanguageId().size(), 17u);
}

TEST_F(SdkContextTest, NativeAdapterFollowsTheDefaultIdRule) {
  EXPECT_EQ(NativeAdapter::GetUniqueId(), "aid-1");
  EXPECT_EQ(NativeAdapter::DeviceId(), "aid-1");
  EXPECT_EQ(NativeAdapter::GetAndroidID(), "aid-1");
  EXPECT_EQ(NativeAdapter::GetIOS_UUID(), "default_device_id");

  EXPECT_TRUE(NativeAdapter::IsNetworkReachability());
  Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(NativeAdapter::IsNetworkReachability());
  Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  EXPECT_FALSE(NativeAdapter::IsNetworkReachability());
}

TEST_F(SdkContextTest, NativeAdapterInTheEditorUsesTheDeviceIdentifier) {
  Application::SetEditor(true);
  Platform::Device::SetUniqueIdentifier("device-1");
  EXPECT_EQ(NativeAdapter::DeviceId(), "fRnfn3rhgiHVIKDuLfInog");
  EXPECT_EQ(NativeAdapter::GetUniqueId(), "fRnfn3rhgiHVIKDuLfInog");
}

}  // namespace
}  // namespace Korvane::Services::Core
