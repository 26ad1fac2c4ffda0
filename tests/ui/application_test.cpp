#include <gtest/gtest.h>

#include "fakes.h"
#include "store/errors.h"
#include "ui/application.h"
#include "ui/form.h"

namespace tarvela::ui {
namespace {

TEST(DefaultErrorHandler, AppendsAFullStopOnlyWhenMissing) {
  testing::Fakes fakes;
  application().SetTitle("T");
  application().HandleException(EConvertError("'x' is not a valid floating point value"));
  application().HandleException(EInOutError("Ends already."));
  ASSERT_EQ(fakes.messages->shown.size(), 2u);
  EXPECT_EQ(fakes.messages->shown[0].text, "'x' is not a valid floating point value.");
  EXPECT_EQ(fakes.messages->shown[0].caption, "T");
  EXPECT_EQ(fakes.messages->shown[0].icon, MessageService::Icon::Error);
  EXPECT_EQ(fakes.messages->shown[1].text, "Ends already.");
}

TEST(ShowModal, AnErrorInTheShowHandlerIsShownAndTheWindowStillRuns) {
  testing::Fakes fakes;
  Form f("f", "caption");
  f.OnShow = [] { throw EZeroDivide(); };
  bool ran = false;
  fakes.runner->Queue(f, [&](Form& form) {
    ran = true;
    EXPECT_TRUE(form.Showing());
    EXPECT_EQ(application().modal_stack().back(), &form);
  });
  f.ShowModal();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(f.Showing());
  EXPECT_EQ(fakes.messages->texts(), std::vector<std::string>{"Floating point division by zero."});
}

TEST(Terminate, ClosesOpenModalWindowsInnermostFirst) {
  testing::Fakes fakes;
  Form outer("outer", ""), inner("inner", "");
  std::vector<std::string> closed;
  outer.close_hook = [&] { closed.push_back("outer"); };
  inner.close_hook = [&] { closed.push_back("inner"); };
  fakes.runner->Queue(outer, [&](Form&) { inner.ShowModal(); });
  fakes.runner->Queue(inner, [&](Form&) { application().Terminate(); });
  outer.ShowModal();
  EXPECT_TRUE(application().Terminated());
  EXPECT_EQ(closed, (std::vector<std::string>{"inner", "outer"}));
}

}  // namespace
}  // namespace tarvela::ui
