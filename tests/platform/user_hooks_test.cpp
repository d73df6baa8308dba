// The message-filter hook chain and procedure instances.
#include <gtest/gtest.h>

#include <vector>

#include "platform/user/user_testing.h"
#include "tests/platform/user_test_support.h"

namespace {

// Runs messages through a chain of two WH_MSGFILTER hooks and checks who sees them, in what order
// and what CallMsgFilter reports, then checks the procedure instances. Both hooks append to the
// shared calls vector and hand on through DefHookProc, using the pointer that SetWindowsHook
// returned when they were installed. That pointer therefore has to be stored before a message is
// filtered.
struct HookCall {
  char hook;
  std::int16_t code;
  UINT message;
};
std::vector<HookCall> calls;
HOOKPROC nextOfFirst = nullptr;
HOOKPROC nextOfSecond = nullptr;

// Swallows WM_USER messages and passes the rest on.
LRESULT SecondHook(std::int16_t code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  calls.push_back({'2', code, message->message});
  // Returning nonzero without going through DefHookProc ends the chain here: FirstHook records
  // nothing and CallMsgFilter gives TRUE.
  if (message->message == WM_USER) return 1;
  return DefHookProc(code, wParam, lParam, &nextOfSecond);
}

LRESULT FirstHook(std::int16_t code, WPARAM wParam, LPARAM lParam) {
  calls.push_back({'1', code, reinterpret_cast<const MSG*>(lParam)->message});
  return DefHookProc(code, wParam, lParam, &nextOfFirst);
}

class HookTest : public user_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The vector has file scope and outlives a test, so calls left by an earlier one would spoil
    // the counts.
    calls.clear();
  }
};

TEST_F(HookTest, TheNewestHookSeesTheMessageAndCodeFirstAndCanSwallowIt) {
  nextOfFirst = SetWindowsHook(WH_MSGFILTER, FirstHook);
  EXPECT_EQ(nextOfFirst, nullptr);
  nextOfSecond = SetWindowsHook(WH_MSGFILTER, SecondHook);
  EXPECT_EQ(nextOfSecond, &FirstHook);

  struct Case {
    UINT message;
    std::int16_t code;
    BOOL consumed;
    const char* order;
  };
  // WM_USER stops at the newer hook, giving "2"; WM_KEYDOWN goes on to the older one, giving "21".
  // The last two rows differ only in the code, which must reach both hooks unchanged.
  const Case cases[] = {{WM_USER, MSGF_DIALOGBOX, TRUE, "2"},
                        {WM_KEYDOWN, MSGF_DIALOGBOX, FALSE, "21"},
                        {WM_KEYDOWN, MSGF_MESSAGEBOX, FALSE, "21"}};
  for (const Case& c : cases) {
    calls.clear();
    MSG message{0x1234, c.message, 0, 0, 0, {0, 0}};
    EXPECT_EQ(CallMsgFilter(&message, c.code), c.consumed);
    std::string order;
    for (const HookCall& call : calls) {
      order.push_back(call.hook);
      EXPECT_EQ(call.code, c.code);
      EXPECT_EQ(call.message, c.message);
    }
    EXPECT_EQ(order, c.order);
  }
  EXPECT_EQ(UnhookWindowsHook(WH_MSGFILTER, SecondHook), TRUE);
  // The hook is already out of the chain, so a second removal finds nothing.
  EXPECT_EQ(UnhookWindowsHook(WH_MSGFILTER, SecondHook), FALSE);
  calls.clear();
  MSG message{0, WM_USER, 0, 0, 0, {0, 0}};
  // WM_USER now reaches FirstHook, whose next pointer is null, so DefHookProc yields 0 and the
  // message counts as not consumed.
  EXPECT_EQ(CallMsgFilter(&message, MSGF_DIALOGBOX), FALSE);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].hook, '1');
  UnhookWindowsHook(WH_MSGFILTER, FirstHook);
  EXPECT_EQ(CallMsgFilter(&message, MSGF_DIALOGBOX), FALSE);
}

TEST_F(HookTest, DefHookProcWithNoNextHookGivesZero) {
  HOOKPROC none = nullptr;
  MSG message{};
  EXPECT_EQ(DefHookProc(0, 0, reinterpret_cast<LPARAM>(&message), &none), 0);
  EXPECT_EQ(DefHookProc(0, 0, reinterpret_cast<LPARAM>(&message), nullptr), 0);
  // A next hook removed in the meantime is not called any more.
  HOOKPROC removed = FirstHook;
  EXPECT_EQ(DefHookProc(0, 0, reinterpret_cast<LPARAM>(&message), &removed), 0);
  // FirstHook records each call it gets, so an empty vector proves that the removed hook did not
  // run.
  EXPECT_TRUE(calls.empty());
}

TEST_F(HookTest, ProcedureInstancesAreTheProceduresUnlessMadeToFail) {
  const FARPROC procedure = reinterpret_cast<FARPROC>(&FirstHook);
  EXPECT_EQ(MakeProcInstance(procedure, kInstance), procedure);
  // The forced failure lasts for one call; the next one succeeds again.
  platform::user::FailNextMakeProcInstanceForTesting();
  EXPECT_EQ(MakeProcInstance(procedure, kInstance), nullptr);
  EXPECT_EQ(MakeProcInstance(procedure, kInstance), procedure);
}

}  // namespace
