#pragma once
#include <string>
#include <vector>

class QTranslator;

// Switches every user-visible text between German, English and Chinese at
// run time: loads the built-in catalogue, translates every text and bound
// control from it, then has every part that copied texts take them again.
class TLanguage {
 public:
  using TUpdateProc = void (*)();

  TLanguage();
  ~TLanguage();

  // "de", "en", "zh"; "nn" while none was chosen.
  std::string Code = "nn";
  std::vector<TUpdateProc> UpdateProcs;

  // False when the code has no catalogue or it cannot be applied; Code is
  // set and every part updated in any case.
  bool SetLanguage(const std::string& NewCode);
  // Name is "Lumatra." + code.
  bool LoadTranslation(const std::string& Name);
  void UpdateAll();
  void MenueLangUpdate();
  void AddUpdateProc(TUpdateProc Proc);

  // Qt's own texts (standard dialogs) in the language of Code; German while
  // none was chosen.
  void LoadQtTranslation();

 private:
  QTranslator* FQtTranslator = nullptr;
  std::string FQtCode;
};

extern TLanguage* Language;
