// The mouse wheel on a property page, delivered as the window system
// delivers it: over a choice, spin box or slider without the focus it
// scrolls the page and leaves the value; a control the user clicked or
// tabbed into takes it.
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <functional>

#include "common/waiting.h"
#include "editing/page_test_helpers.h"
#include "editing/uEEChoosers.h"
#include "editing/uEEDecor.h"
#include "editing/pages/uEEConsole.h"
#include "instruments/kinds/console/uLXConsole.h"

namespace {

// One notch of the wheel over the middle of W, delivered as Qt delivers
// the window system's: to the widget under the pointer, as a spontaneous
// event, which Qt passes on to the parents of a widget that refuses it (a
// synthesized one stays where it is sent). A positive Delta turns the
// wheel away from the user.
void Wheel(QWidget* W, int Delta) {
  const QPoint Mid = W->rect().center();
  QWidget* Under = W->childAt(Mid);
  if (!Under) Under = W;
  QWheelEvent Event(Under->mapFrom(W, QPointF(Mid)), W->mapToGlobal(QPointF(Mid)), QPoint(), QPoint(0, Delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&Event);
  QApplication::instance()->notify(Under, &Event);
}

// A row with a spin box and a slider, made as a page builder makes its rows.
class TValueRow : public TEEEintrag {
 public:
  TValueRow() {
    Spin = new QSpinBox(this);
    Spin->setGeometry(140, 7, 90, 24);
    Spin->setRange(0, 100);
    Spin->setValue(50);
    Slider = new QSlider(Qt::Horizontal, this);
    Slider->setGeometry(240, 7, 120, 24);
    Slider->setRange(0, 100);
    Slider->setValue(50);
    // Made on a page already shown.
    Spin->show();
    Slider->show();
  }
  static TValueRow* Add() { return TakeOrCreate<TValueRow>(); }
  QSpinBox* Spin = nullptr;
  QSlider* Slider = nullptr;
};

class PropertyWheel : public edtest::TPageEnv {};

TEST_F(PropertyWheel, OnlyAFocusedControlTakesTheWheelOtherwiseThePageScrolls) {
  auto* K = PlaceAt<TLXConsole>(40, 40);
  Click(Mid(K));
  ASSERT_EQ(CurrentElement.Get(), static_cast<TFLObject*>(K));
  TEEListing* Page = CurrentListing;
  QComboBox* TimeMode = nullptr;
  for (TEEEintrag* E : Page->Entries)
    if (auto* A = qobject_cast<TEEEAuswahlbox*>(E); A && A->Caption->text() == ulxconsole::skonstimemode.Q())
      TimeMode = A->Choice;
  ASSERT_NE(TimeMode, nullptr);
  // Below the console's own rows: a row with a spin box and a slider, and
  // enough titles that the page scrolls however tall the panel is.
  ListingInBuild = Page;
  NextEntryTop = Page->Content->height();
  TValueRow* Row = TValueRow::Add();
  for (int I = 0; I < 30; ++I) TEEETitel::Add(QStringLiteral("Titel"));
  ListingInBuild = nullptr;
  QScrollBar* Bar = Page->ScrollBox->verticalScrollBar();
  ASSERT_GT(Bar->maximum(), 0);

  auto Mode = [K] {
    int M = 0;
    K->GetTimeMode(M);
    return M;
  };
  const struct {
    const char* Name;
    QWidget* Control;
    std::function<int()> Value;
  } Cases[] = {
      {"the console's time format choice", TimeMode, [&] { return TimeMode->currentIndex() * 10 + Mode(); }},
      {"a spin box", Row->Spin, [&] { return Row->Spin->value(); }},
      {"a slider", Row->Slider, [&] { return Row->Slider->value(); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Control->focusPolicy(), Qt::StrongFocus);
    // Without the focus: the page scrolls, the value stays.
    if (QWidget* F = QApplication::focusWidget()) F->clearFocus();
    Page->ScrollBox->ensureWidgetVisible(C.Control);
    int Top = Bar->value();
    int Value = C.Value();
    Wheel(C.Control, Top > Bar->minimum() ? 120 : -120);
    EXPECT_TRUE(WaitFor([&] { return Bar->value() != Top; }));
    EXPECT_EQ(C.Value(), Value);
    EXPECT_FALSE(C.Control->hasFocus());
    // Clicked or tabbed into: the control takes the wheel, the page stays.
    Page->ScrollBox->ensureWidgetVisible(C.Control);
    C.Control->setFocus(Qt::TabFocusReason);
    Top = Bar->value();
    Value = C.Value();
    Wheel(C.Control, -120);
    EXPECT_TRUE(WaitFor([&] { return C.Value() != Value; }));
    EXPECT_EQ(Bar->value(), Top);
  }
  // The choice turned by the wheel reached the instrument.
  EXPECT_EQ(Mode(), 1);
}

}  // namespace
