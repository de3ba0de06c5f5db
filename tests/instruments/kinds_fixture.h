#pragma once
// The real instrument kinds on a real sheet: registered, their sections
// built, definitions compiled against the real channel store.
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/uConvert.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/element_fixture.h"
#include "instruments/uKinds.h"

class KindEnv : public ElementEnv {
 protected:
  void SetUp() override {
    ElementEnv::SetUp();
    InitFormulaBindings();
    RegisterAllKinds();
    TLXElement::RegisterSchemas();
    SetProcessDecimalSeparator('.');
    SetSettingDecimalSeparator('.');
  }

  void TearDown() override {
    SetProcessDecimalSeparator('.');
    SetSettingDecimalSeparator('.');
    TFileLoad::Hooks = TFileLoadHooks();
    ElementEnv::TearDown();
  }

  template <class T>
  static T* Make(std::string_view TypeName) {
    TElemCreateFn Create = ElementFactory(TypeName);
    return Create ? dynamic_cast<T*>(Create()) : nullptr;
  }

  // Flash kinds of the bars on a target, in creation order (by colour).
  static std::vector<int> FlashesOn(QWidget* Target) {
    std::vector<int> Kinds;
    for (TAnim* A : Target->findChildren<TAnim*>(Qt::FindDirectChildrenOnly)) {
      const TColor C = A->Shape->BrushColor();
      Kinds.push_back(C == 0x008000 ? 1 : C == 0x00FFFF ? 2 : C == 0x0000FF ? 3 : 0);
    }
    return Kinds;
  }

  // The project written with the sheets' elements; its lines.
  std::vector<std::string> SaveProjectLines() {
    TSheet::RegisterFileSet();
    TFileLoad::Hooks.ProjectContent = [] {
      TProjectContent C;
      C.Sheets = TSheet::SavedSheets();
      return C;
    };
    TFileLoad::ProjectFile = Dir.filePath("kinds.visu").toStdString();
    EXPECT_TRUE(TFileLoad::SaveProject());
    std::ifstream In(TFileLoad::ProjectFile);
    std::vector<std::string> Lines;
    for (std::string L; std::getline(In, L);) Lines.push_back(L);
    return Lines;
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
    TSheet::RegisterFileSet();
    const std::string File = Dir.filePath("load.visu").toStdString();
    std::ofstream(File) << Text;
    FirstSheetFree = true;
    return TFileLoad::LoadProjectFrom(File, Dir.path().toStdString() + "/");
  }

  template <class T>
  static std::vector<T*> ElementsOf() {
    std::vector<T*> Found;
    for (TLXElement* E : ActiveSheet->ElementList)
      if (auto* K = dynamic_cast<T*>(E)) Found.push_back(K);
    return Found;
  }

  QTemporaryDir Dir;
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
