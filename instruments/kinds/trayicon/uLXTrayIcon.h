#pragma once
#include <QImage>
#include <QLabel>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/trayicon/uTrayHost.h"
#include "instruments/kinds/uKindParts.h"

inline TResString straydenom{"ulxtrayicon.straydenom", "Taskleistensymbol"};
inline TResString strayclose{"ulxtrayicon.strayclose",
                             "Schlie\xC3\x9F"
                             "en"};

class TLXTrayIcon;

inline TFLSet* TrayIconSchema = nullptr;
inline TEEListing* TrayIconListing = nullptr;
inline TLXTrayIcon* TrayIconEditElement = nullptr;

// An icon in the desktop's notification area chosen by the formula's value
// (one of up to ten pictures while connected, the offline picture while
// not); a click sends 1 on the click output, or, while this instrument
// holds the program's tray mode, brings the main window back.
class TLXTrayIcon : public TLXAnimElement {
  Q_OBJECT

 public:
  static constexpr int MaxIcons = 10;

  explicit TLXTrayIcon(QWidget* AOwner);
  ~TLXTrayIcon() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();
  // The built-in pictures shown where no file gave one.
  static const QImage& DefaultOfflinePicture();
  static const QImage& DefaultOnlinePicture();

  // ---- fields, in declared order
  int32_t IconQty = 1;
  bool TrayModeActive = false;
  // Tray mode asked for where the desktop has no notification area: not
  // taken here, but still what the project's "trayMode" says.
  bool TrayModeKept = false;
  TLXElement* OutElement = nullptr;
  TKindLabel* DenomLabel = nullptr;
  TKindLabel* SourceLabel = nullptr;
  QLabel* SymbolImage = nullptr;
  std::unique_ptr<TTrayIconHandle> Tray;
  QImage OfflinePicture;
  std::string OfflineIconFile;
  std::array<QImage, MaxIcons> IconPictures;
  std::array<std::string, MaxIcons> IconFiles;
  int32_t IconIndex = 0;
  bool ShowSource = true;
  bool ShowDenom = true;

  // ---- operations
  void ShowTrayIcon(int Index);
  void LoadPicture(int I);
  void LoadOfflinePicture();
  void TrayClick();
  void SendClick();
  void CloseClick();
  // A file name without a folder lies in the project's folder.
  static std::string IconFilePath(const std::string& Name);

  // ---- virtual operations
  void UpdateDisplay() override;
  void StreamStart() override;
  void StreamStop() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void ShowCompileState() override;

  // ---- accessors
  void GetOutSource(std::string& S) const { S = OutElement->Source; }
  void SetOutSource(const std::string& S);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetTrayMode(bool& B) const { B = TrayModeActive || TrayModeKept; }
  void SetTrayMode(const bool& B);
  void GetOfflineIconFile(std::string& S) const { S = OfflineIconFile; }
  void SetOfflineIconFile(const std::string& S);
  void GetPicQty(int& V) const;
  void SetPicQty(const int& V);
  void GetIconFile(std::string& S) const;
  void SetIconFile(const std::string& S);

 private:
  static void SwitchFileEntries(int Qty);
};
