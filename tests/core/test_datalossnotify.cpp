// The three data-loss notices and the connection states as the main window
// shows them.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "core/uDataLossNotify.h"
#include "core/uTerminalRun.h"

namespace {

// Tests how losses become notices: the flags only mark a loss, and ShowPending later turns each
// mark into one ShowNotice call and remembers it in Raised. The fixture records those calls in
// Shown. DataLossNotify is shared by the tests, so SetUp installs the hook, resets, and only then
// empties Shown, because Reset itself may report notices being lowered. TearDown drops the hook
// before its reset, since the hook writes into the fixture.
class DataLossNotices : public ::testing::Test {
 protected:
  std::vector<std::pair<TDataLossNotice, bool>> Shown;
  void SetUp() override {
    DataLossNotify.ShowNotice = [this](TDataLossNotice N, bool Raised) { Shown.emplace_back(N, Raised); };
    DataLossNotify.Reset();
    Shown.clear();
  }
  void TearDown() override {
    DataLossNotify.ShowNotice = nullptr;
    DataLossNotify.Reset();
  }
};

}  // namespace

TEST_F(DataLossNotices, RaisedInOrderAndKeptUntilReset) {
  DataLossNotify.ShowPending();
  EXPECT_TRUE(Shown.empty());

  // Flags set on other threads, as the buffers' full callbacks do.
  std::thread([] {
    DataLossNotify.ConnLost.store(true);
    DataLossNotify.SetRecvLoss(nullptr);
    DataLossNotify.SetSendLoss(nullptr);
  }).join();
  DataLossNotify.ShowPending();
  using P = std::pair<TDataLossNotice, bool>;
  // The order is that of the notices, not of the flags: ConnLost was set first and still comes
  // last.
  EXPECT_EQ(Shown, (std::vector<P>{{dlnSendLoss, true}, {dlnRecvLoss, true}, {dlnConnLost, true}}));
  EXPECT_FALSE(DataLossNotify.SendLoss || DataLossNotify.RecvLoss || DataLossNotify.ConnLost);

  // Raised notices stay raised through passes without new losses.
  Shown.clear();
  DataLossNotify.ShowPending();
  EXPECT_TRUE(Shown.empty());
  EXPECT_TRUE(DataLossNotify.Raised[dlnSendLoss] && DataLossNotify.Raised[dlnRecvLoss] &&
              DataLossNotify.Raised[dlnConnLost]);

  // A loss flagged but not yet shown when Reset runs: the following pass must not bring it up.
  DataLossNotify.RecvLoss.store(true);
  DataLossNotify.Reset();
  EXPECT_EQ(Shown, (std::vector<P>{{dlnSendLoss, false}, {dlnRecvLoss, false}, {dlnConnLost, false}}));
  EXPECT_FALSE(DataLossNotify.Raised[dlnSendLoss] || DataLossNotify.Raised[dlnRecvLoss] ||
               DataLossNotify.Raised[dlnConnLost]);
  Shown.clear();
  DataLossNotify.ShowPending();
  EXPECT_TRUE(Shown.empty()) << "a reset clears the flags too";
}

TEST_F(DataLossNotices, Texts) {
  EXPECT_EQ(DataLossNoticeText(dlnSendLoss).Str(), "Paketverlust (Senden)");
  EXPECT_EQ(DataLossNoticeText(dlnRecvLoss).Str(), "Paketverlust (Empfang)");
  EXPECT_EQ(DataLossNoticeText(dlnConnLost).Str(), "Verbindungsabbruch");
  // Key gives a C string, so it is compared by content; EXPECT_EQ would compare the pointers.
  EXPECT_STREQ(DataLossNoticeText(dlnConnLost).Key(), "tmainform.labelnotifyconnlost.caption");
}
