// Our own part of the seam: the parent chain, response tables, command
// routing from the client window up to the application, enabling by handler
// presence, and a frame's state handed to the native frame when it is made.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_system.h"
#include "platform/window.h"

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

TEST(TranscriptQuoting, EscapesControlsAndBytesThatAreNotUtf8) {
  const struct {
    std::string In, Out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\tnl\n\x01\x7f", "\"tab\\u0009nl\\u000a\\u0001\\u007f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"tr\xe9ple", "\"tr\\u00e9ple\""},                         // Latin-1, not UTF-8
      {"\xc2\x85", "\"\\u0085\""},                               // C1 control
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},                        // overlong
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},             // surrogate
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // past U+10FFFF
      {"\xe2\x82", "\"\\u00e2\\u0082\""},                        // cut short
      {std::string("nul\0z", 5), "\"nul\\u0000z\""},
  };
  for (const auto& c : cases) EXPECT_EQ(THeadlessSystem::Quote(c.In), c.Out) << c.Out;
}

// Whatever the bytes, the quoted text is valid UTF-8 and a JSON string.
TEST(TranscriptQuoting, AnyBytesGiveValidUtf8AndJson) {
  std::mt19937 random(15);
  for (int n = 0; n < 3000; ++n) {
    std::string bytes(random() % 24, '\0');
    for (char& b : bytes)
      b = static_cast<char>(random() % 4 ? random() % 256 : 0x80 + random() % 64);
    const std::string quoted = THeadlessSystem::Quote(bytes);
    const QByteArray utf8(quoted.data(), static_cast<qsizetype>(quoted.size()));
    ASSERT_EQ(QString::fromUtf8(utf8).toUtf8(), utf8) << quoted;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + utf8 + "]", &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << quoted;
    ASSERT_TRUE(doc.array().at(0).isString()) << quoted;
  }
}

}  // namespace
