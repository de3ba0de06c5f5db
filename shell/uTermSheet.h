#pragma once
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <string>

#include "core/uResString.h"
#include "core/uTColor.h"

class QLabel;
class QTableWidget;
class TPortMonitor;
class TShape;
class TTermBox;
class TTerminal;

namespace tterminalsheet {
inline TResString LabelRecvedCommands{"tterminalsheet.labelrecvedcommands.caption", "Empfangene Befehle"};
inline TResString LabelProcessed{"tterminalsheet.labelprocessed.caption", "verarbeitet"};
inline TResString LabelSentCommands{"tterminalsheet.labelsentcommands.caption", "Gesendete Befehle"};
}  // namespace tterminalsheet

// The terminal page: the byte view on the left, the received and the sent
// commands on the right, each grid under a header band.
class TTerminalSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr TColor FormColor = 0xE9DCD1;
  static constexpr TColor HeaderBrush = 0xF4F4F4;
  static constexpr TColor HeaderPen = 0xADADAD;
  static constexpr int CommandColumnWidth = 276;
  static constexpr int ProcessedColumnWidth = 24;
  static constexpr int HeaderHeight = 30;

  explicit TTerminalSheet(QWidget* Parent);

  QTableWidget* CommandRecvList = nullptr;
  QTableWidget* CommandSendList = nullptr;
  TShape* Shape1 = nullptr;
  TShape* Shape2 = nullptr;
  QLabel* LabelRecvedCommands = nullptr;
  QLabel* LabelProcessed = nullptr;
  QLabel* LabelSentCommands = nullptr;

  // Places the byte view and the grids for the current size.
  void FormResize();

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};

// The GUI side of the monitored port's traffic: drains the monitor's three
// buffers into the byte view and the two grids, and chooses the port.
class TTerm {
 public:
  static constexpr int MaxRows = 51;
  // Lets a port thread finish an append that began before a flag changed.
  static constexpr int SettleMs = 100;

  TTerm(TTerminalSheet* Sheet, TTermBox* Box, TPortMonitor& Monitor);

  // The "Terminal aktiv" switch.
  std::atomic<bool> Active{false};
  int PortIndex = 0;
  int CommandCount = 0;
  int SentCount = 0;
  // The last drain ended on a 255 whose partner had not been taken yet.
  bool MarkPending = false;

  // The 100 ms tick, while Active.
  void Update();
  void Clear();
  void Activate();
  void FillPortChoice();
  void PortChoiceChanged();
  void UpdateIndicator();

  void DrainChars();
  void ShowChar(uint8_t B);
  void ShowMark(uint8_t B);
  void DrainCommands();
  void DrainSent();
  void AddCommandRow(const std::string& Command, bool Delivered);
  void AddSentRow(const std::string& Command);
  void ClearCommandRows();
  void ClearSentRows();

  // Start-up: makes the page in Parent (hidden, filling it), TermBox and
  // Term, then clears. Returns the page.
  static TTerminalSheet* MakePage(QWidget* Parent);
  // Binds the main window's terminal controls, the connection run's hooks
  // and the page switch's hook to Term.
  static void Install(TTerminal& Store);
  // Shut-down: Term goes (the page goes with its parent).
  static void Free();

 private:
  void Settle();
  TTerminalSheet* const Sheet;
  TTermBox* const Box;
  TPortMonitor& Monitor;
};

// The page's logic; made by the start-up.
extern TTerm* Term;
