#pragma once
// Real elements on a real sheet, compiled against the real channel store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/uMemFunction.h"
#include "core/uTerminal.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uDynaFunctionManager.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/element_host.h"

// An instrument of a given channel mode that records what it is handed.
// SetValue and SetText run under the value lock, as do the reads below
// once threads are involved.
class TRecordingElement : public TLXElement {
 public:
  explicit TRecordingElement(QWidget* Owner, uint32_t Mode = cmNoChannel, const std::string& Definition = "")
      : TLXElement(Owner) {
    ChannelMode = Mode;
    Source = Definition;
  }
  void SetValue(double AValue) override {
    TLXElement::SetValue(AValue);
    Values.push_back(AValue);
  }
  void SetText(const std::string& AText) override {
    TLXElement::SetText(AText);
    Texts.push_back(AText);
  }
  std::vector<double> Values;
  std::vector<std::string> Texts;
};

// A lookup table whose "table" is y = Factor * x; FileOK says whether its
// preparation succeeds.
class TFactorTable : public TLXElement, public TLUTFunctionOwner {
 public:
  TFactorTable(QWidget* Owner, const std::string& Name, double AFactor) : TLXElement(Owner), Factor(AFactor) {
    Kind = LookupTableKind;
    ChannelMode = cmNoChannel;
    Denom = Name;
    FunctionDef.OwnerCallback = [this](double X) { return Factor * X; };
  }
  void PrepareLUT() override {
    ++Prepared;
    TableValid = FileOK;
  }
  double Factor;
  bool FileOK = true;
  int Prepared = 0;
};

class CompileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static TTerminal Store;
    Terminal = &Store;
    InitFormulaBindings();
  }

  void SetUp() override {
    Terminal->SetConnected(false);
    Terminal->ClearChannels();
    Host = new TTestHost();
    Sheet = Host->Active;
  }

  void TearDown() override {
    Terminal->SetConnected(false);
    delete Host;
    TMemFunction::FreeAll();
    ClearDynaFunctions();
  }

  TRecordingElement* Add(uint32_t Mode, const std::string& Definition) {
    return new TRecordingElement(Sheet, Mode, Definition);
  }
  TFactorTable* AddTable(const std::string& Name, double Factor) { return new TFactorTable(Sheet, Name, Factor); }

  // A second sheet, made active so that new elements land on it.
  THostSheet* AddSheet() {
    THostSheet* S = Host->AddSheet();
    Host->SelectSheet(Host->Sheets.size() - 1);
    return S;
  }

  static std::vector<uint32_t> ReceiverChannels(const TLXElement* E) {
    std::vector<uint32_t> Out;
    for (uint32_t C = 0; C < TTerminal::ChannelCount; ++C)
      for (void* R : Terminal->Kanal[C].Receivers.Items)
        if (R == E) Out.push_back(C);
    return Out;
  }
  static std::vector<uint32_t> SenderChannels(const TLXElement* E) {
    std::vector<uint32_t> Out;
    for (uint32_t C = 0; C < TTerminal::ChannelCount; ++C)
      for (void* R : Terminal->Kanal[C].Senders.Items)
        if (R == E) Out.push_back(C);
    return Out;
  }
  static bool Receive(const std::string& Command) { return Terminal->ProcessCommand(Command, nullptr, true); }

  TTestHost* Host = nullptr;
  THostSheet* Sheet = nullptr;
};
