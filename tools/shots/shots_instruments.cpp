// Pictures of the built instrument kinds, at their size and four times
// enlarged so that single pixels can be seen.
#include <gtest/gtest.h>

#include "ShotFolder.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds/switch/uSwitch.h"
#include "instruments/kinds_fixture.h"

namespace {

// Builds single instruments with fixed settings and values, and saves each picture twice, at its
// own size and enlarged. The fixture makes the analogue displays and the button by their type
// name, while the switches are placed directly on a host widget. Everything that affects the look
// is set before the save, as nothing is redrawn afterwards.
class InstrumentShots : public KindEnv {
 protected:
  static void Save(QWidget* W, const QString& Name) {
    // Grabbed once, so both files show the same moment.
    const QImage One = W->grab().toImage();
    // Fast transformation copies pixels without smoothing: each becomes a sharp 4 x 4 block, and a
    // 140 x 50 button gives 560 x 200.
    const QImage Four = One.scaled(One.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(One.save(ShotFile(Name), "PNG")) << Name.toStdString();
    EXPECT_TRUE(Four.save(ShotFile(Name + QStringLiteral("-4x")), "PNG")) << Name.toStdString();
  }
  static TFLFont Font() {
    TFLFont F;
    F.Name = "DejaVu Sans";
    F.Size = 9;
    return F;
  }
};

TEST_F(InstrumentShots, AnalogDisplays) {
  const struct {
    const char* Name;
    uint32_t Mode;
    bool Vert, Labels;
  } Cases[] = {{"analog-in", TAnalogDisp::mdIn, false, false},
               {"analog-out", TAnalogDisp::mdOut, false, true},
               {"analog-inout", TAnalogDisp::mdInOut, false, true},
               {"analog-vertical", TAnalogDisp::mdInOut, true, true}};
  for (const auto& C : Cases) {
    auto* A = Make<TLXAnalogDisp>("LXAnalogDisp");
    A->SetFont(Font());
    A->SetDenom("Temp");
    A->SetSource("#5");
    A->SetUnit("C");
    A->SetOutDenom("Soll");
    A->SetOutSource("#6");
    A->SetMode(int(C.Mode));
    A->SetShowName(true);
    A->SetShowOutName(true);
    A->SetShowNumeric(true);
    A->SetShowUnit(true);
    A->SetScaleLabeling(C.Labels);
    if (C.Vert) A->SetOrientation(1);
    // The output's value and the slider's position are set separately; change them together.
    A->OutElement->Value.store(30.0);
    A->Scale->SetSliderPos(0.3);
    A->SetValue(64.5);
    // Brings the values set above into the display before it is grabbed.
    A->UpdateDisplay();
    Save(A, QString::fromLatin1(C.Name));
    // Freed in each round, so that no display is left over when the next one is made.
    A->Free();
  }
}

TEST_F(InstrumentShots, Button) {
  auto* B = Make<TLXButton>("LXButton");
  B->SetFont(Font());
  B->SetSource("#7");
  B->SetShowSource(true);
  B->resize(140, 50);
  Save(B, QStringLiteral("button"));
}

TEST_F(InstrumentShots, SwitchFaces) {
  QWidget Host;
  Host.resize(200, 40);
  auto* Off = new TSwitch(&Host);
  Off->setGeometry(5, 5, 90, 26);
  Off->SetCaption(QStringLiteral("Aus"));
  auto* On = new TSwitch(&Host);
  On->setGeometry(105, 5, 90, 26);
  On->SetCaption(QStringLiteral("Ein"));
  // Only this switch is turned on; the other shows the state a new switch starts in.
  On->SetOn(true);
  Host.show();
  Save(&Host, QStringLiteral("switch-faces"));
}

}  // namespace
