/*
 * Declares the network-security warning's widget and the texts it displays. Each text pairs a
 * lookup key with German wording, and the constructor binds the three of them to the window title,
 * the heading and the text field.
 */
#pragma once
#include <QWidget>

#include "core/uResString.h"

class QLabel;
class QPlainTextEdit;
class TEmbeddedModalFormItem;

namespace udlgwebvisuwarning {
// Being inline, these are one object each across all files that include the header.
inline TResString caption{"tdlgwebvisuwarning.caption", "Netzwerksicherheit"};
inline TResString label1{"tdlgwebvisuwarning.label1.caption", "ACHTUNG:"};
// Shown as plain text: each \n breaks the line, and a doubled one leaves a blank line between
// paragraphs.
inline TResString memoversion{
    "tdlgwebvisuwarning.memoversion.lines",
    "Die Lumatra-Webvisualisierung ist nur zur Verwendung in geschlossenen Netzwerken, ohne Zugriff über das "
    "Internet, vorgesehen und darf entsprechend nur in diesem Rahmen eingesetzt werden.\n"
    "\n"
    "Sie stellt mithilfe des Betriebssystems einen Zugriffspunkt im Netzwerk bereit, der durch Dritte für Angriffe "
    "auf den Computer benutzt werden könnte. Der Betreiber ist selbst dafür verantwortlich, jegliche "
    "Angriffsszenarien auszuschließen.\n"
    "\n"
    "Die Datenübertragung erfolgt unverschlüsselt."};
}  // namespace udlgwebvisuwarning

// The network-security warning shown before a web-visualisation port is
// added. Shown inside the main window through Item, which the shell makes at
// start-up.
class TDlgWebvisuWarning : public QWidget {
  Q_OBJECT
 public:
  explicit TDlgWebvisuWarning(QWidget* Parent = nullptr);

  QLabel* Label1 = nullptr;
  QPlainTextEdit* MemoVersion = nullptr;
  // Starts null and is not set by the constructor.
  TEmbeddedModalFormItem* Item = nullptr;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};

extern TDlgWebvisuWarning* DlgWebvisuWarning;
