#pragma once
// The real instrument kinds on a real sheet, their schemas registered as at
// start-up, and project files saved to and loaded from a temporary folder.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "core/uConvert.h"
#include "widgets/uDrawHelpers.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/element_fixture.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"
#include "instruments/uKinds.h"

class KindEnv : public ElementEnv {
 protected:
  void SetUp() override {
    ElementEnv::SetUp();
    TFileLoad::Init();
    TSheet::RegisterFileSet();
    RegisterAllKinds();
    TLXElement::RegisterSchemas();
    TFileLoad::Hooks.ProjectContent = [] {
      TProjectContent C;
      C.Sheets = TSheet::SavedSheets();
      return C;
    };
    OldProcess = ProcessDecimalSeparator();
    OldSetting = SettingDecimalSeparator();
    ASSERT_TRUE(Dir.isValid());
  }

  void TearDown() override {
    SetProcessDecimalSeparator(OldProcess);
    SetSettingDecimalSeparator(OldSetting);
    TFileLoad::Hooks.ProjectContent = nullptr;
    ElementEnv::TearDown();
  }

  static void UseSeparator(char Sep) {
    SetProcessDecimalSeparator(Sep);
    SetSettingDecimalSeparator(Sep);
  }

  // Saves the project under Name in the folder and returns the file's text.
  std::string Save(const QString& Name) {
    TFileLoad::ProjectFile = Dir.filePath(Name).toStdString();
    EXPECT_TRUE(TFileLoad::SaveProject());
    QFile F(Dir.filePath(Name));
    if (!F.open(QIODevice::ReadOnly)) return {};
    return F.readAll().toStdString();
  }

  // Empties the sheet and loads the named file as a fresh project.
  void Load(const QString& Name) {
    ActiveSheet->ClearElements();
    QCoreApplication::sendPostedEvents();
    FirstSheetFree = true;
    ASSERT_TRUE(TFileLoad::LoadProjectFrom(Dir.filePath(Name).toStdString(), Dir.path().toStdString() + "/"));
  }

  template <class T>
  static T* Only() {
    if (ActiveSheet->ElementList.size() != 1) return nullptr;
    return dynamic_cast<T*>(ActiveSheet->ElementList[0]);
  }

  // The colour of one pixel of a widget as drawn now.
  static TColor PixelAt(QWidget* W, int X, int Y) {
    const QImage Img = W->grab().toImage();
    const QColor C = Img.pixelColor(X * Img.width() / std::max(W->width(), 1), Y * Img.height() / std::max(W->height(), 1));
    return MakeTColor(C.red(), C.green(), C.blue());
  }
  static TColor MakeTColor(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

  // A picture for a person to look at when LUMATRA_SHOTS names a folder.
  static void Shot(QWidget* W, const QString& Name) {
    const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
    if (!Folder.isEmpty()) W->grab().save(Folder + QLatin1Char('/') + Name + QStringLiteral(".png"));
  }

  QTemporaryDir Dir;
  char OldProcess = '.';
  char OldSetting = '.';
};
