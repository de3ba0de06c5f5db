/*
 * Lays out the controls of the numeric entries and passes each field's commit to StoreToElement.
 * These bases know no value type; the typed templates override StoreToElement, and because the
 * call is virtual and happens at commit time, the callbacks set in the base constructors reach the
 * override.
 */
#include "editing/uEENumeric.h"

TEEEPaarFeld::TEEEPaarFeld() {
  Caption = MakeLabel({10, 10, 130, 20});
  FirstLabel = MakeLabel({145, 10, 50, 20});
  FirstField = MakeField({195, 7, 50, 20});
  SecondLabel = MakeLabel({260, 10, 50, 20});
  SecondField = MakeField({310, 7, 50, 20});
  FirstField->OnCommit = [this] { StoreToElement(FirstField); };
  SecondField->OnCommit = [this] { StoreToElement(SecondField); };
}

// Stores nothing, as a plain pair has no accessors.
void TEEEPaarFeld::StoreToElement(QObject*) {}

// Can run again on a rebuilt entry. The two field labels are 50 pixels wide, so they are cut to
// the short caption length.
void TEEEPaarFeld::SetCaptions(const QString& ACaption, const QString& AFirst, const QString& ASecond) {
  CaptionCopy = EECaption(ACaption);
  FirstLabelCopy = EECaption(AFirst, EEShortCaptionLength);
  SecondLabelCopy = EECaption(ASecond, EEShortCaptionLength);
  Caption->setText(CaptionCopy);
  FirstLabel->setText(FirstLabelCopy);
  SecondLabel->setText(SecondLabelCopy);
}

TEEEEinfachFeld::TEEEEinfachFeld() {
  Caption = MakeLabel({10, 10, 130, 20});
  ValueField = MakeField({140, 7, 90, 20});
  ValueField->OnCommit = [this] { StoreToElement(ValueField); };
}

void TEEEEinfachFeld::StoreToElement(QObject*) {}

void TEEEEinfachFeld::SetCaption(const QString& ACaption) {
  CaptionCopy = EECaption(ACaption);
  Caption->setText(CaptionCopy);
}

TEEEDoppelFeld::TEEEDoppelFeld() {
  Caption = MakeLabel({10, 10, 130, 20});
  FirstField = MakeField({140, 7, 50, 20});
  SecondLabel = MakeLabel({200, 10, 310, 20});
  SecondField = MakeField({310, 7, 50, 20});
  // The label's width runs under the second field; the field stays on top.
  SecondField->raise();
  FirstField->OnCommit = [this] { StoreToElement(FirstField); };
  // Names the sender, though the typed override stores both fields whichever one finished.
  SecondField->OnCommit = [this] { StoreToElement(SecondField); };
}

void TEEEDoppelFeld::StoreToElement(QObject*) {}

void TEEEDoppelFeld::SetCaptions(const QString& ACaption, const QString& ASecond) {
  CaptionCopy = EECaption(ACaption);
  SecondCaptionCopy = EECaption(ASecond);
  Caption->setText(CaptionCopy);
  SecondLabel->setText(SecondCaptionCopy);
}
