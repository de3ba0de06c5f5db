#pragma once
#include <string>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

// Shows the text a peer sends on one channel, word-wrapped and centred;
// InitVal before anything arrives and after a reset.
class TLXRemoteLabel : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXRemoteLabel(QWidget* AOwner);

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // The initial text of a new label; a stored value, so not translated.
  static constexpr std::string_view DefaultInitVal = "leer";

  TKindLabel* TextLabel = nullptr;
  std::string InitVal{DefaultInitVal};

  void GetInitVal(std::string& S) const { S = InitVal; }
  void SetInitVal(const std::string& S);
  void GetFont(TFLFont& F) const { F = TextLabel->GetFLFont(); }
  void SetFont(const TFLFont& F);

  void UpdateDisplay() override;
  void ResetToInitial() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
};

inline TFLSet* RemoteLabelSchema = nullptr;
inline TEEListing* RemoteLabelListing = nullptr;
inline TLXRemoteLabel* RemoteLabelEditElement = nullptr;
