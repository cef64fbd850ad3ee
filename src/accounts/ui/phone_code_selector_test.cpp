/*
 * Drives the phone code selector on a test engine with a simulated player, then reads back its
 * texts, rows, outline and log. SelectorTest holds the engine and the account environment; Make
 * builds a selector from its template and runs its first frames, and the other helpers search it
 * and read its lists. Rows are filled a frame after they are bound, so tests run a frame between
 * opening or searching and reading rows, while the filtered list can be read at once. The last
 * test drives CountryPhoneCodeLoader, which parses JSON and a name table into the data asset,
 * without a selector.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "accounts/ui/built_ins.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/testing/account_ui_environment.h"
#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/outline.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Platform::Testing::TestEngine;
using Platform::UI::RequireComponent;
using Testing::AccountUiEnvironment;

// Instantiating the template adds "(Clone)" to its name, and the driver finds nodes by their full
// path from the canvas down.
constexpr const char* kSelector = "AccountsCanvas/PhoneCodeSelector(Clone)";

// The built-in resources, with some paths answered otherwise.
class ScriptedResources : public Utils::IResources {
 public:
  // A path whose entry holds nullptr still counts as found, so it is answered with null instead of
  // falling through to the built-in loader; that is how a test plays a missing asset. The type
  // isn't checked for a scripted answer, so the stored object must be of the type the caller
  // loads.
  std::shared_ptr<const void> LoadAsset(std::string_view path, const AssetType& type) override {
    if (auto it = answers.find(std::string(path)); it != answers.end()) return it->second;
    return built_in.LoadAsset(path, type);
  }
  std::map<std::string, std::shared_ptr<const void>> answers;
  Utils::ConcreteResources built_in;
};

class SelectorTest : public ::testing::Test {
 protected:
  // The selector as its view sets it up: default set-up, then its first frames.
  std::shared_ptr<PhoneCodeSelectorComponent> Make(const std::string& language,
                                                    const std::function<void(PhoneCodeSelectorComponent&)>& before = {}) {
    auto object = detail::InstantiateTemplate("AccountSdkPrefabs/PhoneCodeSelector", env.Canvas());
    auto selector = object->GetComponent<PhoneCodeSelectorComponent>();
    selector->UseDefaultInitliaze();
    selector->_tipsLanguage = language;
    // Runs after the language is set but before any frame, so a test can act on the selector ahead
    // of its first activation.
    if (before) before(*selector);
    engine.RunFrames(3);  // first activation, the list's refresh, the rows' fill
    return selector;
  }
  // English names identify the countries whatever the display language, and the order is kept, so
  // comparisons check the sorting too.
  std::vector<std::string> Listed(const PhoneCodeSelectorComponent& s) {
    std::vector<std::string> out;
    for (const auto& c : s.FilteredCountries()) out.push_back(c.english_name);
    return out;
  }
  // What the rows show: name and code.
  std::vector<std::string> Rows(const PhoneCodeSelectorComponent& s) {
    // Reads just the rows bound at the moment; their texts are up to date only once a frame has
    // run since the binding.
    std::vector<std::string> out;
    for (const auto& [index, row] : s.recyclingListView->BoundRows())
      out.push_back(RequireComponent<Platform::UI::Text>(*row, "CountryNameText")->GetText() + " " +
                    RequireComponent<Platform::UI::Text>(*row, "PhoneCodeText")->GetText());
    return out;
  }
  std::string Flag(const PhoneCodeSelectorComponent& s, int index) {
    return RequireComponent<Platform::UI::Image>(*s.recyclingListView->RowFor(index), "CountryFlagImage")->Sprite();
  }
  // Pressing the clear button first makes each search start from an empty field, so a case doesn't
  // build on the text of the one before.
  void Search(const std::string& text) {
    env.ui.Click(std::string(kSelector) + "/SecondLevelView/Header/SearchBar/ClearButton");
    env.ui.Type(std::string(kSelector) + "/SecondLevelView/Header/SearchBar/InputField", text);
  }

  // Declared before env, which keeps a reference to it: members are built in this order and
  // destroyed in reverse, so the engine outlives the environment.
  TestEngine engine;
  AccountUiEnvironment env{engine};
};

// Of the languages tried, only Vietnamese starts with 84. Even then the collapsed text is 越南
// rather than Việt Nam. The selected code is kept bare, and the "+" belongs to the display alone.
TEST_F(SelectorTest, TheDefaultFollowsTheDisplayLanguageAndTheCollapsedDisplayIsAlwaysChinese) {
  struct Case {
    std::string language;
    std::string code;
    std::string country;
  };
  for (const auto& c : {Case{"ChineseSimplified", "86", "中国"}, Case{"Chinese", "86", "中国"},
                        Case{"ChineseTraditional", "86", "中国"}, Case{"Vietnamese", "84", "越南"},
                        Case{"English", "86", "中国"},  // the first supported country by English name
                        Case{"", "86", "中国"}}) {
    auto selector = Make(c.language);
    EXPECT_EQ(selector->GetSelectedPhoneCode(), c.code) << c.language;
    EXPECT_EQ(selector->selectedCountryText->GetText(), c.country) << c.language;
    EXPECT_EQ(selector->selectedPhoneCodeText->GetText(), "+" + c.code);
    EXPECT_FALSE(selector->IsSecondLevelViewOpen());
    // Removed at once instead of being left for a later frame, so the next language's selector
    // doesn't share the canvas with one of the same name.
    Platform::Engine::DestroyImmediate(selector->Object());
  }
}

TEST_F(SelectorTest, TheOwnersChoiceBeforeTheFirstFrameStands) {
  // ChineseSimplified would default to 86, so reading 84 proves that the first activation didn't
  // overwrite the earlier choice.
  auto selector = Make("ChineseSimplified", [](PhoneCodeSelectorComponent& s) { s.SelectCountryByPhoneCode("84"); });
  EXPECT_EQ(selector->GetSelectedPhoneCode(), "84");
}

TEST_F(SelectorTest, TheOpenListShowsTheSupportedCountriesInTheDisplayLanguageAndATapSelects) {
  auto selector = Make("Vietnamese");
  std::vector<std::string> selected;
  // Every notification from here on is kept, so the later comparison with {"84"} shows that
  // opening the list sends none and that one tap sends exactly one.
  selector->OnPhoneCodeSelected.Add([&](const CountryPhoneCode& c) { selected.push_back(c.phone_code); });
  env.ui.Click(std::string(kSelector) + "/FirstLevelView");
  ASSERT_TRUE(selector->IsSecondLevelViewOpen());
  engine.RunFrames(1);  // rows are filled a frame after they are bound
  EXPECT_EQ(Rows(*selector), (std::vector<std::string>{"Trung Quốc +86", "Việt Nam +84"}));
  EXPECT_EQ(Flag(*selector, 0), "Flags/cn");
  // Compares the whole tree: the collapsed button stays Chinese (越南) while the rows are
  // Vietnamese, and the rows follow the sorted order, China before Vietnam.
  EXPECT_EQ(Platform::UI::Outline(*selector->Object()),
            "PhoneCodeSelector(Clone) [PhoneCode \"84\"]\n"
            "  FirstLevelView [Btn \"越南\"]\n"
            "  SecondLevelView [Image phone_code_panel]\n"
            "    Header\n"
            "      SearchBar [Image search_box]\n"
            "        InputField [Input ph=\"搜索国家或区号\"]\n"
            "        ClearButton [Btn \"\"]\n"
            "      CloseButton [Btn \"\"]\n"
            "    RecyclingListView [Scroll]\n"
            "      Viewport\n"
            "        Content\n"
            "          PhoneCodeItem(Clone)(Clone)\n"
            "            CountryFlagImage [Image Flags/cn]\n"
            "            CountryNameText [Text \"Trung Quốc\"]\n"
            "            PhoneCodeText [Text \"+86\"]\n"
            "            ItemButton [Btn \"\"]\n"
            "          PhoneCodeItem(Clone)(Clone)\n"
            "            CountryFlagImage [Image Flags/vn]\n"
            "            CountryNameText [Text \"Việt Nam\"]\n"
            "            PhoneCodeText [Text \"+84\"]\n"
            "            ItemButton [Btn \"\"]\n"
            "      Scrollbar Vertical [Image scrollbar]\n");

  // The rows share their names: the player's tap goes to the second row's button itself.
  RequireComponent<Platform::UI::Button>(*selector->recyclingListView->RowFor(1), "ItemButton")->Click();
  EXPECT_EQ(selected, std::vector<std::string>{"84"});
  EXPECT_FALSE(selector->IsSecondLevelViewOpen());
  EXPECT_EQ(selector->selectedCountryText->GetText(), "越南");

  // Rows show English names for any other language; the language is the one at binding time.
  selector->_tipsLanguage = "English";
  // Opening binds the rows again, which is when the new language takes effect; the frame after it
  // fills their texts.
  selector->OpenSecondLevelView();
  engine.RunFrames(1);
  EXPECT_EQ(Rows(*selector), (std::vector<std::string>{"China +86", "Vietnam +84"}));
}

TEST_F(SelectorTest, SearchMatchesNamesAndCodesInDataOrderAndAnEmptySearchListsAllSorted) {
  auto selector = Make("ChineseSimplified");
  env.ui.Click(std::string(kSelector) + "/FirstLevelView");
  struct Case {
    std::string text;
    std::vector<std::string> listed;
  };
  // The reverse of the sorted order, so a search result that came out sorted would fail the cases
  // that match both countries.
  const std::vector<std::string> data_order{"Vietnam", "China"};
  // A code matches with or without its "+", and surrounding spaces are ignored: "+84" and " 84 "
  // both find Vietnam. A lone "+" or "8" fits both 84 and 86, letter case doesn't matter ("VIET"),
  // and one character of a Chinese name is enough ("中").
  for (const auto& c : {Case{"+84", {"Vietnam"}}, Case{" 84 ", {"Vietnam"}}, Case{"+", data_order},
                        Case{"8", data_order}, Case{"VIET", {"Vietnam"}}, Case{"越南", {"Vietnam"}},
                        Case{"中", {"China"}}, Case{"1", {}},  // a code of the data, but not a supported one
                        Case{"zz", {}}}) {
    Search(c.text);
    EXPECT_EQ(Listed(*selector), c.listed) << c.text;
  }
  env.ui.Click(std::string(kSelector) + "/SecondLevelView/Header/SearchBar/ClearButton");
  EXPECT_EQ(Listed(*selector), (std::vector<std::string>{"China", "Vietnam"}));

  // Closing and opening again starts from the full list with an empty search.
  Search("viet");
  env.ui.Click(std::string(kSelector) + "/SecondLevelView/Header/CloseButton");
  EXPECT_FALSE(selector->IsSecondLevelViewOpen());
  env.ui.Click(std::string(kSelector) + "/FirstLevelView");
  EXPECT_EQ(Listed(*selector), (std::vector<std::string>{"China", "Vietnam"}));
  // The field is checked as well as the list, since a full list under a leftover "viet" would not
  // match its own search.
  EXPECT_EQ(env.ui.TextOf(std::string(kSelector) + "/SecondLevelView/Header/SearchBar/InputField"), "");
}

// Selecting by code looks beyond the supported countries: "1" selects the United States here,
// although searching for "1" lists nothing.
TEST_F(SelectorTest, SelectingByCodeTakesTheFirstRecordOfTheDataAndAnUnknownCodeChangesNothing) {
  auto selector = Make("ChineseSimplified");
  selector->SelectCountryByPhoneCode("1");  // the United States and Canada share it
  EXPECT_EQ(selector->GetSelectedCountry()->english_name, "United States");
  selector->SelectCountryByPhoneCode("999");
  selector->SelectCountryByCountryCode("cn");  // exact, so no country
  // Both failed look-ups must leave the first call's selection in place, neither clearing it nor
  // falling back to a default.
  EXPECT_EQ(selector->GetSelectedCountry()->english_name, "United States");
  selector->SelectCountryByCountryCode("CN");
  EXPECT_EQ(selector->GetSelectedPhoneCode(), "86");
}

TEST_F(SelectorTest, ARowOfACountryWithoutAFlagShowsNoneRatherThanTheOneItShowedBefore) {
  // Makes the Vietnamese flag count as missing, and does so before a selector exists that could
  // ask for it.
  Platform::UI::Resources::OverrideSprite("Flags/vn", false);
  auto selector = Make("ChineseSimplified");
  env.ui.Click(std::string(kSelector) + "/FirstLevelView");
  engine.RunFrames(1);
  EXPECT_EQ(Flag(*selector, 0), "Flags/cn");
  Search("84");  // Vietnam now in the row that showed China
  engine.RunFrames(1);
  // Row 0 is reused, so its sprite has to be cleared; otherwise China's flag would stand beside
  // Vietnam's name.
  EXPECT_EQ(Flag(*selector, 0), "");
}

TEST_F(SelectorTest, WithoutTheDataOrASupportedCountryTheListIsEmptyAndNothingIsSelected) {
  auto resources = std::make_shared<ScriptedResources>();
  // Must come before Make, which loads through this helper. The pointer is kept so that the
  // answers can change between the two selectors; the next environment injects the built-in loader
  // again.
  Utils::ResourcesHelper::Instance().Inject(resources);
  resources->answers["CountryPhoneCodeData"] = nullptr;
  auto missing = Make("ChineseSimplified");
  // Exactly one message: a set-up that tried the load twice and logged both failures would fail
  // here.
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "无法加载CountryPhoneCodeData资源"), 1u);
  EXPECT_TRUE(missing->FilteredCountries().empty());
  EXPECT_EQ(missing->GetSelectedPhoneCode(), "");  // the view's full number begins with "+ "
  EXPECT_EQ(missing->selectedCountryText->GetText(), "");
  Platform::Engine::DestroyImmediate(missing->Object());

  auto unsupported = std::make_shared<CountryPhoneCodeData>();
  // Japan is in the data but isn't a supported country, so the list stays empty and the default
  // for English, the first supported country, has nothing to take.
  unsupported->countryCodes = {{"Japan", "日本", "Nhật Bản", "JP", "81"}};
  resources->answers["CountryPhoneCodeData"] = unsupported;
  auto none = Make("English");
  EXPECT_TRUE(none->FilteredCountries().empty());
  EXPECT_FALSE(none->GetSelectedCountry());
}

TEST_F(SelectorTest, ASelectorMissingAPartFailsItsSetUp) {
  // The template holds a first-level button and none of the other parts the component needs, so
  // set-up must throw instead of leaving a half-bound selector.
  Platform::UI::Resources::Override("Test/Broken", "Broken PhoneCodeSelectorComponent\n  FirstLevelView Button");
  auto object = Platform::UI::Instantiate(Platform::UI::Resources::Load("Test/Broken"), env.Canvas());
  EXPECT_THROW(object->GetComponent<PhoneCodeSelectorComponent>()->UseDefaultInitliaze(), Platform::NullReferenceException);
}

TEST(CountryPhoneCodeLoader, FillsVietnameseNamesSkipsLinesWithoutATabAndKeepsTheListOnAFailure) {
  TestEngine engine;
  AccountUiEnvironment env(engine);
  auto asset = std::make_shared<CountryPhoneCodeData>();
  // A stale entry that a successful load must replace: the size afterwards is 3, not 4.
  asset->countryCodes = {{"Old", "旧", "", "OL", "0"}};
  auto object = Platform::SceneObject::Create("Loader");
  // Kept inactive while the loader is added, so that the load on creation waits until its three
  // fields are assigned.
  object->SetActive(false);
  auto loader = object->AddComponent<CountryPhoneCodeLoader>();
  loader->countryCodeData = asset;
  // One record for each case: China lacks a Vietnamese name that the table supplies, Japan has one
  // that the table must not overwrite, and Peru has none in either place.
  loader->countryCodesJson = std::make_shared<Utils::TextAsset>(Utils::TextAsset{
      R"([{"english_name":"China","chinese_name":"中国","vietnam_name":"","country_code":"CN","phone_code":"86"},)"
      R"({"english_name":"Japan","chinese_name":"日本","vietnam_name":"Nhật","country_code":"JP","phone_code":"81"},)"
      R"({"english_name":"Peru","chinese_name":"秘鲁","vietnam_name":"","country_code":"PE","phone_code":"51"}])"});
  // Each line is a Chinese name, a tab and a Vietnamese name. The spaces around "Trung Quốc" are
  // trimmed, and the line without a tab is logged and skipped.
  loader->countriesVNName = std::make_shared<Utils::TextAsset>(Utils::TextAsset{"中国\t Trung Quốc \nno tab here\n日本\tNhật Bản"});
  object->SetActive(true);  // loads when it is created
  ASSERT_EQ(asset->countryCodes.size(), 3u);
  EXPECT_EQ(asset->countryCodes[0].vietnam_name, "Trung Quốc");
  EXPECT_EQ(asset->countryCodes[1].vietnam_name, "Nhật");  // had one already
  EXPECT_EQ(asset->countryCodes[2].vietnam_name, "");
  EXPECT_GE(env.log.Count(Platform::LogType::Error, "line:no tab here 出现错误"), 1u);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "country:秘鲁 not find vn name"), 1u);
  EXPECT_EQ(env.log.Count("Loaded 3 country codes"), 1u);

  // Cut-off JSON: the failure is logged and the three records of the earlier load survive. The
  // load is called directly because the one on creation has already run.
  loader->countryCodesJson = std::make_shared<Utils::TextAsset>(Utils::TextAsset{"[{"});
  loader->LoadCountryCodes();
  EXPECT_EQ(asset->countryCodes.size(), 3u);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Failed to parse country codes: "), 1u);

  // Each round leaves out one input, the one its message names. The loader is a plain object
  // outside the scene, so nothing loads before the explicit call.
  for (auto [json, data, message] : {std::tuple{true, false, "CountryPhoneCodeData not assigned"},
                                     std::tuple{false, true, "Country codes JSON file not assigned"}}) {
    CountryPhoneCodeLoader bare;
    if (json) bare.countryCodesJson = loader->countryCodesJson;
    if (data) bare.countryCodeData = asset;
    bare.LoadCountryCodes();
    EXPECT_EQ(env.log.Count(Platform::LogType::Error, message), 1u);
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
