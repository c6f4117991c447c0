// Our own part of the seam: the parent chain, response tables, command
// routing from the client window up to the application, enabling by handler
// presence, and a frame's state handed to the native frame when it is made.
#include "platform/window_system.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_system.h"

namespace {

struct TRoutingTest : ::testing::Test {
  std::ostringstream Transcript;
  THeadlessSystem Sys{&Transcript};
  TApplication App;
  TFrameWindow Frame{&App};
  TWindow Client{&Frame};
  TWindow Other{&Frame};
  std::vector<std::string> Calls;

  void SetUp() override {
    App.SetMainWindow(&Frame);
    Frame.Create();
    Frame.SetClientWindow(&Client);
  }
  TWindow::THandler Log(const std::string& who) {
    return [this, who] { Calls.push_back(who); };
  }
};

TEST_F(TRoutingTest, TheFirstWindowOnTheWayFromTheClientUpHandlesACommand) {
  App.SetHandler(1, Log("app"));
  Frame.SetHandler(1, Log("frame"));
  Client.SetHandler(1, Log("client"));
  Frame.SetHandler(2, Log("frame"));
  App.SetHandler(2, Log("app"));
  App.SetHandler(3, Log("app"));
  Other.SetHandler(4, Log("other"));  // not on the way

  for (int32_t id : {1, 2, 3, 4}) App.RouteCommand(id);
  EXPECT_EQ(Calls, (std::vector<std::string>{"client", "frame", "app"}));
  EXPECT_FALSE(App.RouteCommand(4));
}

TEST_F(TRoutingTest, ACommandIsEnabledExactlyWhenSomeoneOnTheWayHandlesIt) {
  Client.SetHandler(10, [] {});
  Frame.SetHandler(11, [] {});
  App.SetHandler(12, [] {});
  Other.SetHandler(13, [] {});
  EXPECT_TRUE(App.CommandEnabled(10));
  EXPECT_TRUE(App.CommandEnabled(11));
  EXPECT_TRUE(App.CommandEnabled(12));
  EXPECT_FALSE(App.CommandEnabled(13));
  // Once the other window is the client, its handlers count and the old client's do not.
  Frame.SetClientWindow(&Other);
  EXPECT_TRUE(App.CommandEnabled(13));
  EXPECT_FALSE(App.CommandEnabled(10));
}

TEST_F(TRoutingTest, AHandlerMayReplaceItsOwnTableEntry) {
  Client.SetHandler(5, [this] {
    Calls.push_back("first");
    Client.SetHandler(5, Log("second"));
  });
  App.RouteCommand(5);
  App.RouteCommand(5);
  EXPECT_EQ(Calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TRoutingTest, ACloseGoesAheadOnlyWhenTheFrameAllowsIt) {
  struct TRefusingFrame : TFrameWindow {
    using TFrameWindow::TFrameWindow;
    bool Allow = false;
    bool CanClose() override { return Allow; }
  };
  TApplication app;
  TRefusingFrame frame(&app);
  app.SetMainWindow(&frame);
  frame.Create();
  EXPECT_FALSE(app.CloseMainWindow(0));
  EXPECT_TRUE(app.LastCloseRefused());
  EXPECT_FALSE(Sys.Closed());
  frame.Allow = true;
  EXPECT_TRUE(app.CloseMainWindow(3));
  EXPECT_TRUE(Sys.Closed());
  EXPECT_EQ(Sys.Result(), 3);
  EXPECT_EQ(app.CloseRequests(), 2);
}

TEST(FrameBeforeCreation, MenuCaptionHintAndButtonsReachTheNativeFrameWhenItIsMade) {
  std::ostringstream transcript;
  THeadlessSystem sys(&transcript);
  TApplication app;
  TFrameWindow frame(&app);
  const TMenuResource menu{"500", {}};
  frame.AssignMenu(menu);
  frame.SetCaption("Untitled");
  frame.SetHintText("standing");
  frame.AddToolButton(250, "599");
  EXPECT_EQ(transcript.str(), "");  // nothing native exists yet
  frame.Create();
  EXPECT_EQ(transcript.str(), "menu 500\ncaption \"Untitled\"\nhint \"standing\"\n");
  ASSERT_EQ(sys.ToolButtons().size(), 1u);
  EXPECT_EQ(sys.ToolButtons()[0].first, 250);
}

TEST(WindowChain, ChildrenAreCreatedInOrderBeforeTheirParentsSetUp) {
  THeadlessSystem sys(nullptr);
  std::vector<std::string> order;
  struct TNamed : TWindow {
    TNamed(TWindow* parent, std::string name, std::vector<std::string>& order)
        : TWindow(parent), Name(std::move(name)), Order(order) {}
    void SetupWindow() override { Order.push_back(Name); }
    std::string Name;
    std::vector<std::string>& Order;
  };
  TNamed top(nullptr, "top", order);
  TNamed a(&top, "a", order), b(&top, "b", order);
  TNamed a1(&a, "a1", order);
  top.Create();
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a", "b", "top"}));
  EXPECT_EQ(a1.Parent(), &a);
  EXPECT_EQ(top.ChildWindows().size(), 2u);
}

}  // namespace
