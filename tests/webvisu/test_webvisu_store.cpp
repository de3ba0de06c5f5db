/*
 * Checks what the web visualisation's server holds and hands out. Elements on the sheets are
 * numbered as pages, their pictures lie in the slots of GUIServer->Store, and HTTP requests read
 * them back by page number, with page 0 being the run sheet. The first tests work directly on the
 * store, the request dispatch and the timing; the later ones connect a port and look at replies,
 * start stamps and the stop. Rendering needs the GUI thread, so a test that waits for a picture
 * has to keep events running, as Get() and qWaitFor do.
 */
#include <QBuffer>
#include <QImage>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <thread>

#include "webvisu/uWebVisuPages.h"
#include "webvisu_fixture.h"

namespace {

using namespace webvisutest;
using Store = WebVisuEnv;
using Clock = std::chrono::steady_clock;

TEST_F(Store, PagesFollowTheSheetsAndSkipWhatABrowserCannotSee) {
  TValueElement* First[3] = {Place(10, 10), Place(140, 10), Place(270, 10)};
  TValueElement* Disabled = Place(10, 100);
  Disabled->Disabled = true;
  TValueElement* Hidden = Place(140, 100);
  Hidden->HideInRun = true;
  TLXElement* Nested = First[0]->CreateNested(cmOutput, "Out");
  // 77 is a marker no page here can get, as only six are expected. If it is still there after the
  // enumeration, the element was passed over and not merely given some number.
  for (TLXElement* E : {static_cast<TLXElement*>(Disabled), static_cast<TLXElement*>(Hidden), Nested}) E->WebPage = 77;
  SheetTabs->AddTab();
  // Place() puts elements on the active sheet, so the second sheet must be selected while its two
  // are made. Going back to the first one leaves them invisible, yet they still get pages.
  SheetTabs->SelectTab(1);
  TValueElement* Second[2] = {Place(20, 20), Place(20, 120)};
  SheetTabs->SelectTab(0);

  WebPageEnumerator->EnumerateWebPages();
  TServerData& S = GUIServer->Store;
  // One run sheet, three elements on the first sheet and two on the second; the disabled, the
  // hidden and the nested one are not counted.
  ASSERT_EQ(S.PageCount(), 6);
  EXPECT_EQ(GUIServer->Pages[0], static_cast<QWidget*>(RunSheet));
  const TLXElement* Expected[6] = {nullptr, First[0], First[1], First[2], Second[0], Second[1]};
  const bool Visible[6] = {true, true, true, true, false, false};
  for (int I = 1; I < 6; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(GUIServer->Pages[std::size_t(I)], static_cast<const QWidget*>(Expected[I]));
    EXPECT_EQ(Expected[I]->WebPage, uint32_t(I));
  }
  for (int I = 0; I < 6; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(S.Slots[std::size_t(I)]->Visible, Visible[I]);
    EXPECT_GT(S.Slots[std::size_t(I)]->Width, 0);
  }
  for (TLXElement* E : {static_cast<TLXElement*>(Disabled), static_cast<TLXElement*>(Hidden), Nested})
    EXPECT_EQ(E->WebPage, 77u);
  // The instruments lie over page 0 where they show on the run sheet.
  const QPoint At = First[1]->mapTo(RunSheet, QPoint(0, 0));
  EXPECT_EQ(S.Slots[2]->X, At.x());
  EXPECT_EQ(S.Slots[2]->Y, At.y());
  EXPECT_EQ(S.Slots[2]->Width, 120);
  EXPECT_EQ(S.Slots[2]->Height, 60);
}

TEST_F(Store, PageCountsOutsideTheRangeChangeNothing) {
  GUIServer->SetPageCount(3);
  // The accepted range is 1 to 99999. A count outside it is dropped, not clamped, so both the
  // slots and the page list stay at 3.
  for (int Count : {0, -1, 100000}) {
    GUIServer->SetPageCount(Count);
    EXPECT_EQ(GUIServer->Store.PageCount(), 3) << Count;
    EXPECT_EQ(GUIServer->Pages.size(), 3u) << Count;
  }
  GUIServer->SetPageCount(99999);
  EXPECT_EQ(GUIServer->Store.PageCount(), 99999);
}

TEST_F(Store, AnEmptyPictureClearsTheSlotButKeepsItsSize) {
  GUIServer->SetPageCount(2);
  TServerData& S = GUIServer->Store;
  QImage Picture(30, 20, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  S.SetImage(1, Picture);
  const uint32_t Serial = S.Slots[1]->Serial;
  // A null image, one without width and one without height all count as empty. The slot keeps 30 x
  // 20 from the last real picture.
  for (const QImage& Empty : {QImage(), QImage(0, 20, QImage::Format_RGB32), QImage(30, 0, QImage::Format_RGB32)}) {
    S.SetImage(1, Empty);
    EXPECT_TRUE(S.Slots[1]->Image.isNull());
    EXPECT_EQ(S.Slots[1]->Width, 30);
    EXPECT_EQ(S.Slots[1]->Height, 20);
  }
  // Clearing counts as a change too, so the serial must move on from that of the red picture.
  EXPECT_GT(S.Slots[1]->Serial, Serial);
  // Indices outside the slots are ignored.
  S.SetImage(2, Picture);
  S.SetImage(-1, Picture);
  S.SetVisible(5, false);
  S.SetPosition(-3, 1, 1);
  EXPECT_EQ(S.PageCount(), 2);
}

TEST_F(Store, TheFirstMatchingPrefixTakesTheRequest) {
  // Handlers and default are global. They are put back at the end because the ones set here refer
  // to the local Taken, which is gone after the test.
  const auto SavedHandlers = RequestHandlers;
  const auto SavedDefault = DefaultRequestHandler;
  std::string Taken;
  auto Handler = [&Taken](const char* Name) {
    return [&Taken, Name](const std::string&, const std::string&, std::vector<std::string>&, THttpConnectionData*,
                          const std::string&, std::string&, int& Code) {
      Taken = Name;
      Code = 200;
    };
  };
  // "/s" stands before "/status" on purpose: a request for "/status" goes to "s", so the order of
  // the list decides and not the longest match.
  RequestHandlers = {{Handler("s"), "/s"}, {Handler("status"), "/status"}};
  DefaultRequestHandler.reset();
  struct Case {
    const char* URI;
    const char* Want;
  };
  // "/S" finds no handler, as the comparison minds upper and lower case.
  for (const Case& C : {Case{"/status", "s"}, Case{"/sx", "s"}, Case{"/S", ""}, Case{"/", ""}, Case{"/x", ""}}) {
    Taken.clear();
    // The same vector brings the request's header lines in and takes the reply's out, so lines
    // left in it would be sent back to the browser.
    std::vector<std::string> Headers = {"Host: x", "X-Secret: 42"};
    std::string Body;
    int Code = 404;
    DispatchRequest("GET", C.URI, Headers, nullptr, "", Body, Code);
    EXPECT_EQ(Taken, C.Want) << C.URI;
    if (*C.Want == 0) {
      // Unanswered: the 404 carries none of the request's header lines.
      EXPECT_EQ(Code, 404);
      EXPECT_TRUE(Headers.empty()) << C.URI;
    }
  }
  DefaultRequestHandler = TRequestHandler{Handler("default"), "/"};
  std::vector<std::string> Headers;
  std::string Body;
  int Code = 404;
  DispatchRequest("GET", "/", Headers, nullptr, "", Body, Code);
  EXPECT_EQ(Taken, "default");
  RequestHandlers = SavedHandlers;
  DefaultRequestHandler = SavedDefault;
}

TEST_F(Store, TimingIsClamped) {
  struct Case {
    int Ms, Refresh, Ajax;
  };
  // Both times have 100 ms as their lower limit but differ in the upper one: 70000 passes as a
  // refresh, whose limit is 3600000, and is cut to 60000 as an Ajax timeout.
  for (const Case& C :
       {Case{20, 100, 100}, Case{5000000, 3600000, 60000}, Case{700, 700, 700}, Case{70000, 70000, 60000}}) {
    GUIServer->SetRefresh(C.Ms);
    GUIServer->SetAjaxTimeout(C.Ms);
    EXPECT_EQ(ServerTiming->Refresh.load(), C.Refresh) << C.Ms;
    EXPECT_EQ(ServerTiming->AjaxTimeout.load(), C.Ajax) << C.Ms;
  }
}

TEST_F(Store, AConnectedPortServesPicturesThatFollowTheValues) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  TValueElement* E = Place(30, 40, "#1");
  TabBar->SelectTab(TSheetSelect::PageRun);
  Terminal->Connect();
  ASSERT_TRUE(Port->Connected.load());
  const int64_t StartedAt =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();

  const std::string Pages = BodyOf(Get("/pages"));
  EXPECT_NE(Pages.find("\"refresh\":500,\"ajaxTimeout\":4000"), std::string::npos) << Pages;
  EXPECT_NE(Pages.find("{\"number\":1,"), std::string::npos) << Pages;
  // Stamps are microseconds of the system clock, so the start may lie up to 5 seconds from the
  // reading taken above.
  EXPECT_LE(std::llabs(ServerTiming->StartStamp.load() - StartedAt), 5000000);
  const QImage Picture = DecodePng(BodyOf(Get("/page/1.png?v=1")));
  EXPECT_EQ(Picture.size(), QSize(120, 60));
  EXPECT_EQ(DecodePng(BodyOf(Get("/favicon.ico"))).size(), QSize(32, 32));
  EXPECT_EQ(DecodePng(BodyOf(Get("/paused.png"))).size(), QSize(50, 50));
  const std::string Index = Get("/");
  EXPECT_NE(Index.find("Content-type: text/html"), std::string::npos);
  EXPECT_NE(Index.find("fetch('/pages'"), std::string::npos);
  EXPECT_NE(Get("/page/9.png").find("HTTP/1.1 404 Not Found"), std::string::npos);
  EXPECT_NE(Get("/nothing").find("HTTP/1.1 404 Not Found"), std::string::npos);

  const long long Before = SerialOf(Pages, 1);
  // SerialOf() gives -1 for a page that is not listed, and any serial would then pass as newer.
  ASSERT_GE(Before, 0);
  ASSERT_TRUE(Terminal->ProcessCommand("#1F42;", nullptr, true));
  // The waits follow the way of the value: first the element shows 42, then a render raises the
  // page's serial. Only after that is the new picture fetched, otherwise it could still be the old
  // one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return E->Shown == 42; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return SerialOf(BodyOf(Get("/pages")), 1) > Before; }, 10000));
  const QImage After = DecodePng(BodyOf(Get("/page/1.png")));
  EXPECT_NE(After, Picture);

  // Switching sheets hides the first sheet's page.
  SheetTabs->AddTab();
  SheetTabs->SelectTab(1);
  // A page on a sheet that is not selected stays in the list with its number; only its Visible
  // flag changes.
  EXPECT_NE(BodyOf(Get("/pages")).find("{\"number\":1,\"x\":"), std::string::npos);
  EXPECT_FALSE(GUIServer->Store.Slots[1]->Visible);
  SheetTabs->SelectTab(0);
  EXPECT_TRUE(GUIServer->Store.Slots[1]->Visible);
  Terminal->Disconnect();
  EXPECT_FALSE(GUIServer->Running);
}

// A browser tells a new run of the server, whose serials begin again, by
// its stamp alone.
TEST_F(Store, EveryRunOfTheServerHasAStampOfItsOwn) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  Place(30, 40);
  std::set<int64_t> Stamps;
  // Connected again at once: within one second, mostly one millisecond.
  for (int Run = 0; Run < 3; ++Run) {
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load());
    const int64_t Stamp = ServerTiming->StartStamp.load();
    const std::string Pages = BodyOf(Get("/pages"));
    EXPECT_NE(Pages.find(",\"start\":" + std::to_string(Stamp) + ","), std::string::npos) << Pages;
    // insert() reports false for a value already in the set, so a repeated stamp fails here.
    EXPECT_TRUE(Stamps.insert(Stamp).second) << Run;
    Port->Disconnect();
  }
  // One clock reading for several starts, a clock set back, and a timing
  // record made anew as the start-up makes it.
  const int64_t Now = *Stamps.rbegin();
  TServerTiming Again;
  // Nine starts from two records. Again knows nothing of the stamps the other record gave, so
  // keeping them apart cannot rest on a record's own last stamp alone.
  for (TServerTiming* Timing : {ServerTiming, &Again, ServerTiming})
    for (const int64_t Clock : {Now, Now, Now - 1000000}) {
      Timing->ResetStart(Clock);
      EXPECT_TRUE(Stamps.insert(Timing->StartStamp.load()).second) << Clock;
    }
}

TEST_F(Store, StopWhileARenderWaitsForTheGuiThreadNeitherHangsNorCrashes) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  Place(30, 40);
  Port->Connect();
  ASSERT_TRUE(GUIServer->Running);
  TServerData& S = GUIServer->Store;
  // Read before the page is marked, or a quick request by the server thread could be counted in
  // already and the wait below would not see it.
  const int Asked = S.RenderRequests.load();
  S.MarkChanged(1);
  // The server thread asks the GUI thread, which is busy here and does not
  // answer before the stop.
  const auto Began = Clock::now();
  // Sleeps without handling events, which is what keeps the GUI thread busy. qWaitFor would let
  // the render through and leave nothing pending for the stop.
  while (S.RenderRequests.load() == Asked && Clock::now() - Began < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(S.RenderRequests.load(), Asked);
  // Not held until the render's own wait for the GUI thread runs out.
  const auto StopAt = Clock::now();
  Port->Disconnect();
  // Half the render's waiting time is the bound: a stop that sat out the whole wait would exceed
  // it.
  EXPECT_LT(Clock::now() - StopAt, std::chrono::milliseconds(TServerData::RenderWaitMs / 2));
  EXPECT_FALSE(GUIServer->Running);
  // The render the GUI thread now gets finds itself cancelled.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // The cancelled render must not clear the mark, so the page still counts as due for drawing.
  EXPECT_TRUE(S.Slots[1]->Changed.load());
}

}  // namespace
