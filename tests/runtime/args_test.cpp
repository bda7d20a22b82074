/*
 * Packs loose values into an argument list and unpacks them into the typed parameters of a member
 * function. BindArgs ties an object, a method and a display name together; Invoke then checks the
 * number and types of the values and throws ArgsMismatch before the method runs if they do not
 * fit. The tests read the fields of a small target object to see what arrived.
 */
#include "runtime/core/args.h"

#include <gtest/gtest.h>

namespace rt::testing {
namespace {

// Each method only stores its parameters, so the fields show exactly what was unpacked.
struct Dialog {
  std::optional<std::string> title;
  int count = 0;
  std::function<void()> confirm;
  bool isBtn = false;
  void Open(std::optional<std::string> t, int n, std::function<void()> fn, bool b) {
    title = std::move(t);
    count = n;
    confirm = std::move(fn);
    isBtn = b;
  }
  int64_t big = 0;
  double precise = 0;
  std::optional<int64_t> maybe;
  void Numbers(int64_t b, double d, std::optional<int64_t> m) {
    big = b;
    precise = d;
    maybe = m;
  }
};

TEST(Args, ValuesUnpackIntoTypedParameters) {
  Dialog d;
  auto receiver = BindArgs(&d, &Dialog::Open, "Dialog::Open");
  int confirmed = 0;
  std::function<void()> fn = [&] { ++confirmed; };
  receiver->Invoke(MakeArgs("t", 3, fn, true));
  EXPECT_EQ(d.title, "t");
  EXPECT_EQ(d.count, 3);
  ASSERT_TRUE(d.confirm);
  d.confirm();
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(d.isBtn);

  // nullptr stands for no value: it empties an optional and a std::function, but a plain int
  // refuses it, as the cases in the next test show.
  receiver->Invoke(MakeArgs(nullptr, 3, nullptr, true));
  EXPECT_FALSE(d.title.has_value());
  EXPECT_FALSE(d.confirm);

  auto numbers = BindArgs(&d, &Dialog::Numbers, "Dialog::Numbers");
  numbers->Invoke(MakeArgs(7, 1.5f, 9));  // int widens to int64_t, float to double, into optional
  EXPECT_EQ(d.big, 7);
  EXPECT_EQ(d.precise, 1.5);
  EXPECT_EQ(d.maybe, 9);
}

TEST(Args, MismatchesNameMethodPositionAndTypes) {
  Dialog d;
  auto receiver = BindArgs(&d, &Dialog::Open, "Dialog::Open");
  std::function<void()> fn;
  struct Case {
    Args args;
    const char* message;
  };
  // Positions in the messages count from 1. An int is not taken as a bool, nor a double as an int,
  // though both would convert implicitly in C++. The empty fn still passes as a function, since
  // the fault reported in that case is argument 4.
  const Case cases[] = {
      {MakeArgs("t", 3), "Dialog::Open: expects 4 arguments, got 2"},
      {MakeArgs("t", "3", fn, true), "Dialog::Open: argument 2 expects int, got std::string"},
      {MakeArgs(5, 3, fn, true),
       "Dialog::Open: argument 1 expects std::optional<std::string>, got int"},
      {MakeArgs("t", nullptr, fn, true), "Dialog::Open: argument 2 expects int, got none"},
      {MakeArgs("t", 3, fn, 1), "Dialog::Open: argument 4 expects bool, got int"},
      {MakeArgs("t", 3.5, fn, true), "Dialog::Open: argument 2 expects int, got double"},
  };
  for (const Case& c : cases) {
    try {
      receiver->Invoke(c.args);
      // Without this, a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "no mismatch for " << c.message;
    } catch (const ArgsMismatch& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(d.count, 0);  // nothing reached the method
}

}  // namespace
}  // namespace rt::testing
