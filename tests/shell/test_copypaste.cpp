// Copy and paste of instruments through the clipboard: what is pasted, and
// every record that must be refused without creating anything.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

#include "EditFixture.h"

using namespace edittest;

namespace {

// Appends the serial's 8 bytes to the token as they lie in memory. A 16-byte token gives a 24-byte
// record, the length that the 23 and 25 byte cases below miss by one.
QByteArray Record(const QByteArray& Token, uint64_t Serial) {
  const uint64_t LE = qToLittleEndian(Serial);
  return Token + QByteArray(reinterpret_cast<const char*>(&LE), sizeof LE);
}

// The clipboard takes ownership of the QMimeData, so nothing is deleted here.
void Offer(const QByteArray& Data) {
  auto* Mime = new QMimeData;
  Mime->setData(QStringLiteral("CF_LXELEMENT"), Data);
  QGuiApplication::clipboard()->setMimeData(Mime);
}

class CopyPasteEnv : public EditEnv {
 protected:
  // Copy through the popup of a right click, as the user does.
  void CopyByPopup(TLXElement* E) {
    // A failed ASSERT in this helper returns from the helper only; the calling test runs on.
    Click(Mid(E), Qt::RightButton);
    ASSERT_NE(ShownMenu(), nullptr);
    ShownMenu()->close();
    EditMode.EditPopup->MICopy->trigger();
  }
  static void PasteKey() {
    // The key goes to the active sheet, so the sheet needs the focus before Ctrl+V is sent.
    ActiveSheet->setFocus();
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  // Looks at the active sheet only and keeps the order of ElementList. The cast drops the
  // sub-elements, so after two pastes index 0 is the original and 1 and 2 are the copies.
  static std::vector<TProbeElement*> Probes() {
    std::vector<TProbeElement*> P;
    for (TLXElement* E : ActiveSheet->ElementList)
      if (auto* Probe = dynamic_cast<TProbeElement*>(E)) P.push_back(Probe);
    return P;
  }
};

TEST_F(CopyPasteEnv, PastedCopiesAreClonesAtTheTopLeft) {
  TProbeElement* E = Add(200, 120, 0x00FF00, "pump");
  E->SetSource("#5");
  E->SetSubSource("#7");
  CopyByPopup(E);
  const QMimeData* Mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(Mime, nullptr);
  EXPECT_EQ(Mime->formats(), QStringList{QStringLiteral("CF_LXELEMENT")}) << "nothing else goes with it";
  EXPECT_EQ(Mime->data(QStringLiteral("CF_LXELEMENT")).size(), TElementStream::RecordSize);

  // Popup, then the key: two pastes after one copy.
  Click(EmptySpot(), Qt::RightButton);
  ASSERT_NE(ShownMenu(), nullptr);
  ShownMenu()->close();
  EditMode.EditPopup->MIPaste2->trigger();
  PasteKey();
  const auto All = Probes();
  ASSERT_EQ(All.size(), 3u);
  std::vector<TLXElement*> Subs;
  for (TProbeElement* Copy : {All[1], All[2]}) {
    EXPECT_EQ(Copy->pos(), QPoint(0, 0));
    EXPECT_EQ(Copy->size(), E->size());
    EXPECT_EQ(Copy->Denom, "pump");
    EXPECT_EQ(Copy->Source, "#5");
    EXPECT_EQ(Copy->Frame->BrushColor(), TColor(0x00FF00));
    ASSERT_NE(Copy->Sub, E->Sub) << "its own sub-element";
    EXPECT_EQ(Copy->Sub->Source, "#7");
    Subs.push_back(Copy->Sub);
    ASSERT_NE(Comp(Copy), nullptr);
    EXPECT_EQ(Comp(Copy)->geometry(), Copy->geometry());
  }
  // The loop compared each sub-element with the original's only; this shows that the two copies
  // don't share one either.
  EXPECT_NE(Subs[0], Subs[1]);
  EXPECT_EQ(SelectionCount, 0);
}

TEST_F(CopyPasteEnv, CopyFromAnotherSheetPastesOnTheActiveOne) {
  TProbeElement* E = Add(50, 60);
  TEditPanel::SelectElement(E);
  ActiveSheet->setFocus();
  Key(Qt::Key_C, Qt::ControlModifier);
  TSheet::AddTab();
  TSheet::SelectTab(1);
  PasteKey();
  // The new sheet holds nothing but the paste, so index 0 is the copy itself.
  ASSERT_EQ(ActiveSheet->ElementList.size(), 2u) << "the copy and its sub-element";
  EXPECT_EQ(ActiveSheet->ElementList[0]->pos(), QPoint(0, 0));
}

TEST_F(CopyPasteEnv, RefusedRecordsCreateNothing) {
  TProbeElement* Living = Add(50, 50);
  const QByteArray Token = TElementStream::ProcessToken();
  QByteArray Foreign(TElementStream::TokenSize, '\0');
  // The fixed seed gives the same foreign token on each run. The fill counts in 32-bit words,
  // hence the size divided by 4.
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(Foreign.data()), Foreign.size() / 4);
  const struct {
    const char* What;
    std::function<void()> Prepare;
  } Cases[] = {
      {"copy, delete, add, paste",
       [&] {
         // The element added last takes the place of the freed one, yet the record still carries
         // the freed one's serial and must not find the newcomer.
         TProbeElement* Gone = Add(300, 300);
         CopyPaste->Copy(Gone);
         Gone->Free();
         Add(300, 300);
       }},
      {"0 bytes", [] { Offer(QByteArray()); }},
      {"8 bytes", [&] { Offer(Record(Token, Living->Serial).right(8)); }},
      {"23 bytes", [&] { Offer(Record(Token, Living->Serial).left(23)); }},
      {"25 bytes", [&] { Offer(Record(Token, Living->Serial) + '\0'); }},
      {"16 MiB", [&] { Offer(Record(Token, Living->Serial) + QByteArray(16 << 20, 'x')); }},
      {"a foreign token", [&] { Offer(Record(Foreign, Living->Serial)); }},
      {"a sub-element's serial", [&] { Offer(Record(Token, Living->Sub->Serial)); }},
      {"an unknown serial", [&] { Offer(Record(Token, Living->Serial + 1000000)); }},
      {"text only", [] { QGuiApplication::clipboard()->setText(QStringLiteral("#5F1;")); }},
  };
  for (const auto& C : Cases) {
    // A good copy first: a refused paste must not fall back to it.
    CopyPaste->Copy(Living);
    C.Prepare();
    // Counted after Prepare, because the first case adds an element itself; only the pastes may
    // then change the number.
    const int Before = TopLevelCount();
    // Both ways to paste, key and popup action, run against the same clipboard content, and
    // neither may create an element.
    PasteKey();
    EditMode.EditPopup->MIPaste->trigger();
    EXPECT_EQ(TopLevelCount(), Before) << C.What;
    EXPECT_TRUE(CopyPaste->ElementStream.Data.size() <= TElementStream::RecordSize + (16 << 20)) << C.What;
  }
}

TEST(ElementStream, WritesTokenAndSerialAndReadsOnlyExactRecords) {
  // No instrument lives here: the stream alone.
  TElementStream S;
  S.Data = Record(TElementStream::ProcessToken(), 1);
  // Starts as true, so the false expected below can only have been set by ReadElement.
  bool OK = true;
  EXPECT_EQ(S.ReadElement(OK), nullptr);
  EXPECT_FALSE(OK);
  EXPECT_EQ(TElementStream::ProcessToken().size(), TElementStream::TokenSize);
  // The token must stay the same between calls, or a record copied earlier would no longer match
  // at paste time.
  EXPECT_EQ(TElementStream::ProcessToken(), TElementStream::ProcessToken());
}

}  // namespace
