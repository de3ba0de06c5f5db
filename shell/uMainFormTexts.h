#pragma once

// The main window's own texts with their German defaults (the layout's
// texts, translated by key "tmainform.<control>.caption" and the like).
namespace tmainform {

// Hints of the icon buttons.
inline constexpr char HintNeu[] = "Neu";
inline constexpr char HintOeffnen[] = "Öffnen";
inline constexpr char HintSaveAs[] = "Speichern unter...";
inline constexpr char HintSave[] = "Speichern";
inline constexpr char HintExtras[] = "Extras";

// Group captions of the ribbon pages.
inline constexpr char GroupInterface[] = "Schnittstelle";
inline constexpr char GroupInstruments[] = "Instrumente";
inline constexpr char GroupManual[] = "Manuelle Befehle";
inline constexpr char GroupDisplay[] = "Anzeige";
inline constexpr char GroupView[] = "Ansicht";
inline constexpr char GroupNotices[] = "Meldungen";
inline constexpr char GroupEdit[] = "Bearbeiten";
inline constexpr char GroupAddInstruments[] = "Instrumente Hinzufügen";
inline constexpr char GroupTools[] = "Hilfsmittel";
inline constexpr char GroupAction[] = "Aktion";
inline constexpr char GroupOptions[] = "Optionen";
inline constexpr char GroupHelp[] = "Hilfe";
inline constexpr char GroupChoice[] = "Auswahl";
inline constexpr char GroupAddInterface[] = "Schnittstelle Hinzufügen";

// Run page.
inline constexpr char Connect[] = "Verbinden";
inline constexpr char Disconnect[] = "Trennen";
inline constexpr char ValReset[] = "Werte löschen";
inline constexpr char LabelRecv[] = "Eingang";
inline constexpr char LabelSend[] = "Ausgang";
inline constexpr char DefaultSimulateRecv[] = "#1F10;";
inline constexpr char DefaultSimulateSend[] = "#25STest;";
inline constexpr char CompileState[] = "Kompilierstatus";
inline constexpr char FullWindow[] = "Vollfenster";
inline constexpr char FullScreen[] = "Vollbild";

// Edit page.
inline constexpr char Delete[] = "Entfernen";
inline constexpr char InstAD[] = "Analog/Digital";
inline constexpr char InstChart[] = "Diagramme";
inline constexpr char InstText[] = "Textinstrumente";
inline constexpr char InstSwitches[] = "Schaltinstrumente";
inline constexpr char InstOpt[] = "Optisch/Akustisch";
inline constexpr char InstExt[] = "Erweiterte Instr.";
inline constexpr char InstBmp[] = "Bitmap-Instr.";
inline constexpr char Kanalliste[] = "Kanalliste";
inline constexpr char Hintergrund[] = "Hintergrund";

// Console page.
inline constexpr char ConsActive[] = "Konsole aktiv";
inline constexpr char ClearDisplay[] = "Anzeige Löschen";
inline constexpr char FontLabel[] = "Schriftart";
inline constexpr char ConsRec[] = "Dateiaufzeichnung";
inline constexpr char Help[] = "Hilfe";

// Terminal page.
inline constexpr char TermActive[] = "Terminal aktiv";
inline constexpr char TermPortLabel[] = "Terminalschnittstelle:";

// Interface page.
inline constexpr char PortCom[] = "Serielle";
inline constexpr char PortUDP[] = "UDP-Verbindung";
inline constexpr char PortTCPServ[] = "Server";
inline constexpr char PortTCPConn[] = "Client";
inline constexpr char PortURL[] = "URL-Anfrage";
inline constexpr char PortWebVisu[] = "Visualisierung";
inline constexpr char PortTest[] = "Verbindungstest";

// Extras menu.
inline constexpr char MenuLanguage[] = "Sprache";
inline constexpr char MenuGerman[] = "Deutsch";
inline constexpr char MenuEnglish[] = "English";
inline constexpr char MenuChinese[] = "中文";
inline constexpr char MenuSettings[] = "Einstellungen";
inline constexpr char MenuAbout[] = "Über Lumatra";

}  // namespace tmainform
