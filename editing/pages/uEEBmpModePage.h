#pragma once
#include <QStringList>
#include <string>

#include "editing/pages/uEEBmpRows.h"
#include "editing/uEEPage.h"

// The facade the bitmap button and switch share: a mode whose free text and
// free number show only in the mode that sends them, the greyed size and the
// first picture.
class TEEBmpModePage : public TEEPage {
 public:
  // Row ids of the entries the facade and the mode rule reach.
  enum : int { IdMode = 1, IdFreeText = 2, IdFreeNumber = 3, IdSize = 4, IdFirstPicture = 5 };

  using TEEPage::TEEPage;

  TEEEintrag* ModeEntry() const { return KeptOne(IdMode); }
  TEEEintrag* FreeTextEntry() const { return KeptOne(IdFreeText); }
  TEEEintrag* FreeNumberEntry() const { return KeptOne(IdFreeNumber); }
  TEEEintrag* SizeEntry() const { return KeptOne(IdSize); }
  TEEEintrag* FirstPictureEntry() const { return KeptOne(IdFirstPicture); }
  // The mode captions in the current language, as the choice box lists them.
  QStringList ChoiceList() const { return ee_bmp_rows::ChoiceItems(ModeEntry()); }
};
