/*
 * Tests the purchase gate with and without an installed check. AnswerOf subscribes to the gate's
 * stream and returns its single value, which the tests compare with the default answer or the
 * check's own, while a log capture shows whether the missing check was reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "payment/service/real_name_state_manager.h"
#include "platform/rx/creation.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace {

using Answer = RealNameStateManager::Answer;

// The one value the gate's stream gives, at once.
Answer AnswerOf(double price) {
  Answer answer;
  int values = 0;
  // The callback writes to locals by reference, so the value must arrive before Subscribe returns;
  // a later one would leave answer null and the count at 0.
  RealNameStateManager::Instance().CanPurchase(price).Subscribe([&](const Answer& a) {
    answer = a;
    ++values;
  });
  EXPECT_EQ(values, 1);
  return answer;
}

TEST(PurchaseGate, WithoutACheckEveryPurchaseGoesThroughAndEachAskIsLogged) {
  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;
  for (double price : {0.0, 6.0, 648.0}) {
    Answer answer = AnswerOf(price);
    ASSERT_TRUE(answer->IsOk());
    EXPECT_EQ(answer->Data().StatusCode, -1);
    EXPECT_EQ(answer->Data().RemainingAmount, 0);
  }
  // Three prices, three log lines: the notice is repeated for each question and not just given
  // once.
  EXPECT_EQ(log.Count("This channel has not found any anti-addiction library implementation. If you confirm that "
                      "this channel wants to completely remove the anti-addiction logic, please ignore this log."),
            3u);
}

TEST(PurchaseGate, TheLastInstalledCheckAnswersUnchanged) {
  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;
  std::vector<std::pair<int, double>> asked;
  auto& gate = RealNameStateManager::Instance();
  // Both checks note their number, so asked shows which one ran; {2, 98.5} alone proves that the
  // first was replaced and not chained.
  gate.SetCanPurchaseFunc([&](double price) {
    asked.emplace_back(1, price);
    return Platform::Rx::Return(CheckCanPurchase::Ok({}));
  });
  gate.SetCanPurchaseFunc([&](double price) {
    asked.emplace_back(2, price);
    return Platform::Rx::Return(CheckCanPurchase::Err(
        {.StatusCode = 3, .RawMessage = "limit", .LocalizationMessage = "本月充值已达上限"}));
  });
  Answer refused = AnswerOf(98.5);
  ASSERT_FALSE(refused->IsOk());
  EXPECT_EQ(refused->Error().StatusCode, 3);
  EXPECT_EQ(refused->Error().RawMessage, "limit");
  EXPECT_EQ(refused->Error().LocalizationMessage, "本月充值已达上限");
  EXPECT_EQ(asked, (std::vector<std::pair<int, double>>{{2, 98.5}})) << "only the second check, with the price as given";
  EXPECT_FALSE(log.Contains("anti-addiction library"));
}

}  // namespace
