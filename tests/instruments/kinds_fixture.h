#pragma once
// The real instrument kinds on the test host's sheets: registered, their schemas and
// sections built as at start-up, definitions compiled against the real
// channel store, project files saved to and loaded from a temporary folder.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <malloc.h>
#include <fstream>
#include <sstream>
#include <string>

#include "core/uConvert.h"
#include "widgets/uDrawHelpers.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/element_fixture.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"
#include "instruments/uKinds.h"

// A new instrument of a registered kind, or null.
template <class T>
T* MakeKind(std::string_view TypeName) {
  const TElemCreateFn Create = ElementFactory(TypeName);
  return Create ? dynamic_cast<T*>(Create()) : nullptr;
}

class KindEnv : public ElementEnv {
 protected:
  void SetUp() override {
    ElementEnv::SetUp();
    TFileLoad::Init();
    TestHost()->RegisterProjectFile();
    InitFormulaBindings();
    RegisterAllKinds();
    TLXElement::RegisterSchemas();
    OldProcess = ProcessDecimalSeparator();
    OldSetting = SettingDecimalSeparator();
    UseSeparator('.');
    ASSERT_TRUE(Dir.isValid());
  }

  void TearDown() override {
    SetProcessDecimalSeparator(OldProcess);
    SetSettingDecimalSeparator(OldSetting);
    TFileLoad::Hooks = TFileLoadHooks();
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
    TestHost()->Active->ClearElements();
    QCoreApplication::sendPostedEvents();
    TestHost()->FirstSheetFree = true;
    ASSERT_TRUE(TFileLoad::LoadProjectFrom(Dir.filePath(Name).toStdString(), Dir.path().toStdString() + "/"));
  }

  template <class T>
  static T* Only() {
    if (TestHost()->Active->ElementList.size() != 1) return nullptr;
    return dynamic_cast<T*>(TestHost()->Active->ElementList[0]);
  }

  // The colour of one pixel of a widget as drawn now.
  static TColor PixelAt(QWidget* W, int X, int Y) {
    const QImage Img = W->grab().toImage();
    const QColor C =
        Img.pixelColor(X * Img.width() / std::max(W->width(), 1), Y * Img.height() / std::max(W->height(), 1));
    return MakeTColor(C.red(), C.green(), C.blue());
  }
  static TColor MakeTColor(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

  // A picture for a person to look at when LUMATRA_SHOTS names a folder.
  static void Shot(QWidget* W, const QString& Name) {
    const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
    if (!Folder.isEmpty()) W->grab().save(Folder + QLatin1Char('/') + Name + QStringLiteral(".png"));
  }

  template <class T>
  static T* Make(std::string_view TypeName) {
    return MakeKind<T>(TypeName);
  }

  // Flash kinds of the bars on a target, in creation order (by colour). A
  // flash whose bar is gone has ended and only waits to be deleted.
  static std::vector<int> FlashesOn(QWidget* Target) {
    std::vector<int> Kinds;
    for (TAnim* A : Target->findChildren<TAnim*>(Qt::FindDirectChildrenOnly)) {
      if (!A->Shape) continue;
      const TColor C = A->Shape->BrushColor();
      Kinds.push_back(C == 0x008000 ? 1 : C == 0x00FFFF ? 2 : C == 0x0000FF ? 3 : 0);
    }
    return Kinds;
  }

  // Ends every flash on Target at once, so the next check sees only new ones.
  static void ClearFlashes(QWidget* Target) {
    for (TAnim* A : Target->findChildren<TAnim*>()) delete A;
  }

  // The project written with the sheets' elements; its lines.
  std::vector<std::string> SaveProjectLines() {
    TestHost()->RegisterProjectFile();
    TFileLoad::ProjectFile = Dir.filePath("kinds.visu").toStdString();
    EXPECT_TRUE(TFileLoad::SaveProject());
    std::ifstream In(TFileLoad::ProjectFile);
    std::vector<std::string> Lines;
    for (std::string L; std::getline(In, L);) Lines.push_back(L);
    return Lines;
  }

  // The section Name of the project as saved now, its header line included.
  std::string SavedSection(const std::string& Name) {
    std::string Saved;
    bool In = false;
    for (const std::string& L : SaveProjectLines()) {
      if (TFileLoad::IsHeader(L)) In = L == Name;
      if (In) Saved += L + "\n";
    }
    return Saved;
  }

  // The keys of the first section Name in Lines, in file order.
  static std::vector<std::string> SectionKeys(const std::vector<std::string>& Lines, const std::string& Name) {
    std::vector<std::string> Keys;
    bool In = false;
    for (const std::string& L : Lines) {
      if (TFileLoad::IsHeader(L)) {
        if (In) break;
        In = L.rfind(Name, 0) == 0;
        continue;
      }
      if (In && !L.empty()) Keys.push_back(L.substr(0, L.find(' ')));
    }
    return Keys;
  }

  // Loads the project text after freeing every element.
  bool LoadProjectText(const std::string& Text) {
    TestHost()->RegisterFileSet();
    const std::string File = Dir.filePath("load.visu").toStdString();
    std::ofstream(File) << Text;
    TestHost()->FirstSheetFree = true;
    return TFileLoad::LoadProjectFrom(File, Dir.path().toStdString() + "/");
  }

  template <class T>
  static std::vector<T*> ElementsOf() {
    std::vector<T*> Found;
    for (TLXElement* E : TestHost()->Active->ElementList)
      if (auto* K = dynamic_cast<T*>(E)) Found.push_back(K);
    return Found;
  }

  QTemporaryDir Dir;
  char OldProcess = '.';
  char OldSetting = '.';
};

// A double click through the window system, which makes the double-click
// event out of two quick presses as it does for a user.
inline void RealDoubleClick(QWidget* W) {
  QWidget* Top = W->window();
  QTest::mouseDClick(Top->windowHandle(), Qt::LeftButton, {}, W->mapTo(Top, W->rect().center()));
}

// "$BBGGRR" as the pixel's colour.
inline TColor PixelColor(const QImage& Image, int X, int Y) {
  const QRgb P = Image.pixel(X, Y);
  return TColor(qRed(P)) | TColor(qGreen(P)) << 8 | TColor(qBlue(P)) << 16;
}

// Bytes handed out by malloc, small blocks and mapped ones alike; a
// sanitizer's allocator keeps its own count and leaves this one alone.
inline size_t HeapInUse() {
  const struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
}
