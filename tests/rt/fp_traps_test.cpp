// Floating-point traps: the trapping rounding to single precision, delivery
// at the next floating-point work, the exception translation and the math
// reports.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rtio/console_unit.h"
#include "rtio/record_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

const std::string overflow_report = expected_report(6104, report_context::math);

// Comparing bit patterns tells apart values that == treats as equal: 0.0f and -0.0f differ only in
// the sign bit, 0x00000000 against 0x80000000.
std::uint32_t bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

// store_single with the traps installed, outside a process run.
class StoreSingle : public testing::Test {
 protected:
  // The order matters: initialising masks all exceptions, so it has to come before the traps are
  // installed or it would undo them.
  void SetUp() override {
    rt::initialise_fp_package();
    rt::install_fp_traps();
  }
  // Masks the exceptions again, so that a later test does not start with traps left on.
  void TearDown() override { rt::initialise_fp_package(); }
};

// The expected result is given as the bits of the float, which fixes the sign of zero and the last
// place exactly.
struct rounding_case {
  const char* name;
  double value;
  std::uint32_t expected;
};

class StoreSingleRounding : public StoreSingle,
                            public testing::WithParamInterface<rounding_case> {};

TEST_P(StoreSingleRounding, InRangeNoTrap) {
  const rounding_case& c = GetParam();
  float target = 1.0f;
  rt::store_single(c.value, target);
  EXPECT_EQ(bits(target), c.expected) << std::hex << bits(target);
  EXPECT_EQ(rt::fp_globals().pending_exception, 0u);
}

// TieToEven is 1 + 2^-24, halfway between 0x3f800000 and 0x3f800001, and goes down to the even
// one. TieToEvenUp is 1 + 3 * 2^-24, halfway between 0x3f800001 and 0x3f800002, and goes up to the
// even one. 2^-140 is 2^9 times the smallest subnormal, 2^-149, hence 0x200. The results that
// underflow or are inexact must leave nothing pending.
INSTANTIATE_TEST_SUITE_P(
    Values, StoreSingleRounding,
    testing::Values(rounding_case{"Six", 6.0, 0x40C00000},
                    rounding_case{"LargestFinite", 0x1.fffffep127, 0x7f7fffff},
                    // Just below the halfway point to 2^128: rounds down to the largest.
                    rounding_case{"BelowOverflowThreshold", 0x1.fffffefffffffp127, 0x7f7fffff},
                    rounding_case{"NegativeBelowThreshold", -0x1.fffffefffffffp127, 0xff7fffff},
                    rounding_case{"TieToEven", 0x1.0000010p0, 0x3f800000},  // halfway: stays even
                    rounding_case{"TieToEvenUp", 0x1.0000030p0, 0x3f800002},
                    rounding_case{"SubnormalResult", 0x1p-140, 0x00000200},
                    rounding_case{"UnderflowToZero", 1e-60, 0x00000000},
                    rounding_case{"NegativeUnderflowToZero", -1e-60, 0x80000000}),
    [](const testing::TestParamInfo<rounding_case>& p) { return p.param.name; });

TEST_F(StoreSingle, OverflowLeavesTargetAndMakesPending) {
  // 0x1.ffffffp127 is exactly halfway between the largest float, 0x1.fffffep127, and 2^128. The
  // tie goes to even, which is 2^128, so this is the smallest magnitude that overflows; the
  // rounding table holds the double just below it.
  for (double value : {0x1.ffffffp127, -0x1.ffffffp127, 1e39, 1.2e77}) {
    float target = 2.5f;
    rt::store_single(value, target);
    EXPECT_EQ(target, 2.5f) << value;
    EXPECT_EQ(rt::fp_globals().pending_exception, rt::exception_float_overflow) << value;
    // Each round needs a clean state: a store delivers an exception that is still pending before
    // it does its own work, so the next value would set off the previous one's report.
    rt::clear_fp_status();
  }
}

// The counterpart of the trapping case: while overflow is masked the target is written, with an
// infinity of the value's sign, and nothing becomes pending.
TEST(StoreSingleMasked, WithoutTrapsOverflowGivesInfinity) {
  rt::initialise_fp_package();  // all exceptions masked, as a process starts
  float target = 0;
  rt::store_single(-1e39, target);
  EXPECT_EQ(target, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(rt::fp_globals().pending_exception, 0u);
}

// The two start-up steps as the program sees them: after the first, sums
// are rounded once to a 53-bit significand, to nearest, and an overflowing
// store is masked; after the second, that store traps instead.
TEST(ControlWord, StartUpSteps) {
  rt::initialise_fp_package();
  // 1 + 2^-53 + 2^-78 lies just above the half between 1 and the next
  // double: rounded once it goes up, rounded first to a 64-bit significand
  // (the x87 unit's own precision) it becomes the half and then goes to 1.
  volatile double one = 1.0;
  // The operands are volatile so that the addition happens at run time under the current control
  // word; a sum folded by the compiler would not test it. The two powers are 25 places apart, so
  // this operand is itself exact in a double.
  volatile double just_above_half_unit = 0x1p-53 + 0x1p-78;
  volatile double sum = one + just_above_half_unit;
  EXPECT_EQ(sum, 1.0 + 0x1p-52);

  float target = 2.5f;
  rt::store_single(1e39, target);
  EXPECT_EQ(target, std::numeric_limits<float>::infinity());
  EXPECT_EQ(rt::fp_globals().pending_exception, 0u);

  rt::install_fp_traps();
  // The target holds infinity from the masked store and is set back, so that an untouched 2.5f
  // proves the trapping store wrote nothing.
  target = 2.5f;
  rt::store_single(1e39, target);
  EXPECT_EQ(target, 2.5f);
  EXPECT_EQ(rt::fp_globals().pending_exception, rt::exception_float_overflow);
  sum = one + just_above_half_unit;  // the traps leave precision and rounding as they were
  EXPECT_EQ(sum, 1.0 + 0x1p-52);
  // Takes the traps out again, as this test has no fixture to do it.
  rt::initialise_fp_package();
}

// In a process run: the report appears only at the next floating-point work.
TEST(FpDelivery, ReportAtTheNextFloatingPointWork) {
  fake_os os;
  // Static, so that the lambda can use both without capturing anything and the test can read them
  // after the run has ended.
  static std::string before_delivery;
  static float area = 7.0f;
  const int status = test_support::run_process(os, [] {
    rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
    std::memcpy(unit.buffer, " row", 4);
    rtio::end_output_record(unit, 4);
    // The product is 4.5e38, above the largest float of about 3.4e38 but far inside the range of a
    // double, so the overflow arises only when the value is rounded for the store.
    rt::store_single(3e19 * 3e19 * 0.5, area);
    // Taken between the store and the delivery, to show that the overflowing store reports nothing
    // by itself. The cast relies on run_process having installed the fake as the current system.
    before_delivery = static_cast<fake_os&>(platform::os()).written(2);
    rt::deliver_pending_fp_exception();
    // Would give status 0; the status 1 expected below shows that the delivery ended the run
    // before this point.
    return 0;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(before_delivery, "");
  EXPECT_EQ(area, 7.0f);
  EXPECT_EQ(os.written(2), overflow_report);
  EXPECT_EQ(os.written(1), "row\r\n");  // the exit handler's line end after the report
  EXPECT_EQ(os.write_log.back(), (std::pair<int, std::string>{1, "\r\n"}));
}

// The second store is in range and harmless by itself. It still ends the run with the overflow
// report, because a store counts as floating-point work and delivers what the first one left
// pending.
TEST(FpDelivery, ANewStoreDeliversThePendingOne) {
  fake_os os;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        float a = 0, b = 0;
                                        rt::store_single(1e39, a);
                                        rt::store_single(1.0, b);
                                        return 0;
                                      }),
            1);
  EXPECT_EQ(os.written(2), overflow_report);
}

TEST(FpDelivery, NothingPendingNothingHappens) {
  fake_os os;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        float a = 0;
                                        // The value, 5e-61, is far below half the smallest
                                        // subnormal float and rounds to zero. The traps are on in
                                        // a process run, so this shows that underflow is not among
                                        // the exceptions they catch.
                                        rt::store_single(1e-30 * 1e-30 * 0.5, a);
                                        rt::deliver_pending_fp_exception();
                                        // 9 is a status that neither a normal end nor an error
                                        // report gives, so a wrong value can be told from an
                                        // unexpected report.
                                        return a == 0.0f ? 0 : 9;
                                      }),
            0);
  EXPECT_EQ(os.written(2), "");
}

// The exception translation on its own.
class Translation : public testing::Test {
 protected:
  // The traps are not installed here, so each test begins with the default action in the table and
  // sets the one it needs.
  void SetUp() override {
    rt::initialise_fp_package();
    rt::error_globals() = rt::error_state{};
  }
  void TearDown() override {
    rt::initialise_fp_package();
    rt::error_globals() = rt::error_state{};
  }
  fake_os os;
};

// Globals, because a signal action is a plain function that receives only the signal and the
// sub-code and has no other way to hand back what it saw.
int seen_signal = 0, seen_sub_code = 0;
bool fp_actions_default_inside = false;

// Looks at the action table while it is being called. The flag starts as true and a single
// floating-point entry with another action clears it, so it holds only if all of them were reset
// before the call.
void recording_handler(int signal, int sub_code) {
  seen_signal = signal;
  seen_sub_code = sub_code;
  fp_actions_default_inside = true;
  for (const rt::signal_action& entry : rt::fp_globals().signal_action_table) {
    if (entry.signal == rt::signal_floating_point && entry.action != rt::signal_default) {
      fp_actions_default_inside = false;
    }
  }
}

// One signal number stands for seven table entries, one for each exception in the sub-code table
// below. Setting an action must change all seven and leave the other signals alone, and it returns
// the action that was set before.
TEST_F(Translation, SetSignalActionCoversEveryFloatingPointEntry) {
  EXPECT_EQ(rt::set_signal_action(8, recording_handler), rt::signal_default);
  int fp_entries = 0;
  for (const rt::signal_action& entry : rt::fp_globals().signal_action_table) {
    if (entry.signal == 8) {
      ++fp_entries;
      EXPECT_EQ(entry.action, recording_handler);
    } else {
      EXPECT_EQ(entry.action, rt::signal_default);
    }
  }
  EXPECT_EQ(fp_entries, 7);
  EXPECT_EQ(rt::set_signal_action(8, rt::signal_ignore), recording_handler);
}

struct sub_code_case {
  std::uint32_t exception;
  int sub_code;
};

class TranslationSubCode : public Translation, public testing::WithParamInterface<sub_code_case> {};

TEST_P(TranslationSubCode, HandlerGetsTheSubCodeWithActionsReset) {
  rt::set_signal_action(8, recording_handler);
  // Cleared so that values left by the previous case cannot pass for a call that never came.
  seen_signal = seen_sub_code = 0;
  test_support::installed_os scope(os);
  rt::translate_exception(GetParam().exception);  // returns: execution resumes
  EXPECT_EQ(seen_signal, 8);
  EXPECT_EQ(seen_sub_code, GetParam().sub_code);
  EXPECT_TRUE(fp_actions_default_inside);
}

// The sub-codes have a gap between 0x86 and 0x8A, so they cannot be worked out by counting through
// the exceptions.
INSTANTIATE_TEST_SUITE_P(Codes, TranslationSubCode,
                         testing::Values(sub_code_case{rt::exception_float_invalid, 0x81},
                                         sub_code_case{rt::exception_float_denormal, 0x82},
                                         sub_code_case{rt::exception_float_divide_by_zero, 0x83},
                                         sub_code_case{rt::exception_float_overflow, 0x84},
                                         sub_code_case{rt::exception_float_underflow, 0x85},
                                         sub_code_case{rt::exception_float_inexact, 0x86},
                                         sub_code_case{rt::exception_float_stack_check, 0x8A}));

// A handler that does floating-point work of its own (a store) and returns:
// the exception it handles is no longer pending, so it runs once and the run
// goes on.
int storing_handler_calls = 0;
float stored_by_handler = 0;

void storing_handler(int, int) {
  ++storing_handler_calls;
  rt::store_single(2.0, stored_by_handler);
}

TEST_F(Translation, HandlerThatStoresRunsOnceAndTheRunGoesOn) {
  rt::set_signal_action(8, storing_handler);
  storing_handler_calls = 0;
  stored_by_handler = 0;
  test_support::installed_os scope(os);
  rt::raise_fp_exception(rt::exception_float_overflow);
  EXPECT_NO_THROW(rt::deliver_pending_fp_exception());
  EXPECT_EQ(storing_handler_calls, 1);
  EXPECT_EQ(stored_by_handler, 2.0f);
  EXPECT_EQ(rt::fp_globals().pending_exception, 0u);
  EXPECT_EQ(os.written(2), "");
}

TEST_F(Translation, IgnoreResumesSilently) {
  rt::set_signal_action(8, rt::signal_ignore);
  test_support::installed_os scope(os);
  // Raising only makes the exception pending; the ignore action is applied at the delivery, which
  // must also clear it.
  rt::raise_fp_exception(rt::exception_float_overflow);
  rt::deliver_pending_fp_exception();
  EXPECT_EQ(rt::fp_globals().pending_exception, 0u);
  EXPECT_EQ(os.written(2), "");
}

TEST_F(Translation, DefaultActionEndsTheProcessWithTheExceptionCode) {
  test_support::installed_os scope(os);
  try {
    rt::translate_exception(rt::exception_float_overflow);
    // Reached only if the call returns. Without this line the test would pass with no check made,
    // since the one in the catch block would be skipped.
    ADD_FAILURE() << "the process did not end";
  } catch (const test_support::process_exit& exit) {
    // The exit status is the exception code itself, not the 1 of an error report, and nothing is
    // written. The cast compares the two as unsigned 32-bit values, so a code with its top bit set
    // still matches.
    EXPECT_EQ(static_cast<std::uint32_t>(exit.status), rt::exception_float_overflow);
  }
  EXPECT_EQ(os.written(2), "");
}

TEST_F(Translation, HandlerRearmsWhenTheReportReturnsDuringExit) {
  rt::install_fp_traps();
  // Makes the report return instead of ending the process, which is the only way to reach the
  // checks after the delivery.
  rt::error_globals().exit_flag = true;
  test_support::installed_os scope(os);
  rt::raise_fp_exception(rt::exception_float_overflow);
  rt::deliver_pending_fp_exception();  // the report returns, so does delivery
  EXPECT_EQ(os.written(2), overflow_report);
  EXPECT_EQ(rt::fp_globals().pending_exception, 0u);
  for (const rt::signal_action& entry : rt::fp_globals().signal_action_table) {
    if (entry.signal == 8) {
      // The actions are set to default before a handler is called, so finding the trap handler
      // here proves that it was installed again. Otherwise the next overflow would meet the
      // default action and end the process without a report.
      EXPECT_EQ(entry.action, rt::fp_trap_handler);
    }
  }
}

struct math_case {
  int sub_code;
  std::string report;
};

class MathReport : public Translation, public testing::WithParamInterface<math_case> {};

TEST_P(MathReport, Text) {
  // As above, the flag lets the report return, so the text can be read without a process run.
  rt::error_globals().exit_flag = true;
  test_support::installed_os scope(os);
  rt::report_math_error(GetParam().sub_code);
  EXPECT_EQ(os.written(2), GetParam().report);
}

// The message number is 6100 plus the sub-code's offset from 0x80: 0x84 gives 6104, and 0x8A,
// offset 10, gives 6110. 0x88 and 0x8B do not occur in the translation cases above and are checked
// only by this direct call.
INSTANTIATE_TEST_SUITE_P(
    Table, MathReport,
    testing::Values(math_case{0x81, expected_report(6101, report_context::math)},
                    math_case{0x82, expected_report(6102, report_context::math)},
                    math_case{0x83, expected_report(6103, report_context::math)},
                    math_case{0x84, overflow_report},
                    math_case{0x85, expected_report(6105, report_context::math)},
                    math_case{0x86, expected_report(6106, report_context::math)},
                    math_case{0x88, expected_report(6108, report_context::math)},
                    math_case{0x8A, expected_report(6110, report_context::math)},
                    math_case{0x8B, expected_report(6111, report_context::math)}));

}  // namespace
