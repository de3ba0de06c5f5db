/*
 * Declares one shared object for each caption and hint of the main window. The page and menu
 * methods hand these objects by reference to the language binding helpers, which put the wording
 * on the controls. Being inline, each exists once in the program however many sources include the
 * header, so a binding refers to the same object everywhere. Some texts serve several controls, so
 * a change of wording or key can show on more than one page. The two simulated commands are plain
 * character arrays and take no part in translation.
 */
#pragma once
#include "core/uResString.h"

// The main window's own texts with their German defaults (the layout's
// texts, translated by key "tmainform.<control>.caption" and the like).
namespace tmainform {

// Hints of the icon buttons.
inline TResString HintNeu{"tmainform.iconbuttonneu.hint", "Neu"};
inline TResString HintOeffnen{"tmainform.iconbuttonoeffnen.hint", "Öffnen"};
inline TResString HintSaveAs{"tmainform.iconbuttonsaveas.hint", "Speichern unter..."};
inline TResString HintSave{"tmainform.iconbuttonsave.hint", "Speichern"};
inline TResString HintExtras{"tmainform.iconbuttonextras.hint", "Extras"};

// Group captions of the ribbon pages.
inline TResString GroupInterface{"tmainform.groupinterface.caption", "Schnittstelle"};
inline TResString GroupInstruments{"tmainform.groupinstruments.caption", "Instrumente"};
inline TResString GroupManual{"tmainform.groupmanual.caption", "Manuelle Befehle"};
inline TResString GroupDisplay{"tmainform.groupdisplay.caption", "Anzeige"};
inline TResString GroupView{"tmainform.groupview.caption", "Ansicht"};
inline TResString GroupNotices{"tmainform.groupnotices.caption", "Meldungen"};
// Shared by the edit page and the interface page. GroupTools is shared in the same way, while
// GroupAction and GroupHelp serve both the console and the terminal page.
inline TResString GroupEdit{"tmainform.groupedit.caption", "Bearbeiten"};
inline TResString GroupAddInstruments{"tmainform.groupaddinstruments.caption", "Instrumente Hinzufügen"};
inline TResString GroupTools{"tmainform.grouptools.caption", "Hilfsmittel"};
inline TResString GroupAction{"tmainform.groupaction.caption", "Aktion"};
inline TResString GroupOptions{"tmainform.groupoptions.caption", "Optionen"};
inline TResString GroupHelp{"tmainform.grouphelp.caption", "Hilfe"};
inline TResString GroupChoice{"tmainform.groupchoice.caption", "Auswahl"};
inline TResString GroupAddInterface{"tmainform.groupaddinterface.caption", "Schnittstelle Hinzufügen"};

// Run page.
inline TResString Connect{"tmainform.buttonconnect.caption", "Verbinden"};
// Used with Connect for three pairs of buttons, though the key names only one of them.
inline TResString Disconnect{"tmainform.buttondisconnect.caption", "Trennen"};
inline TResString ValReset{"tmainform.buttonvalreset.caption", "Werte löschen"};
inline TResString LabelRecv{"tmainform.labelrecv.caption", "Eingang"};
inline TResString LabelSend{"tmainform.labelsend.caption", "Ausgang"};
// Starts with "#", so BitBtnRecvSimuClick passes it on whole and with notification.
inline constexpr char DefaultSimulateRecv[] = "#1F10;";
inline constexpr char DefaultSimulateSend[] = "#25STest;";
inline TResString CompileState{"tmainform.checkboxcompilestate.caption", "Kompilierstatus"};
inline TResString FullWindow{"tmainform.buttonfullwindow.caption", "Vollfenster"};
inline TResString FullScreen{"tmainform.buttonfullscreen.caption", "Vollbild"};

// Edit page.
inline TResString Delete{"tmainform.buttondelete.caption", "Entfernen"};
inline TResString InstAD{"tmainform.buttoninstad.caption", "Analog/Digital"};
inline TResString InstChart{"tmainform.buttoninstchart.caption", "Diagramme"};
inline TResString InstText{"tmainform.buttoninsttext.caption", "Textinstrumente"};
// Length matters here: Button sizes itself by the widest translation, so a longer wording in any
// language widens the button in all of them.
inline TResString InstSwitches{"tmainform.buttoninstswitches.caption", "Schaltinstrumente"};
inline TResString InstOpt{"tmainform.buttoninstopt.caption", "Optisch/Akustisch"};
inline TResString InstExt{"tmainform.buttoninstext.caption", "Erweiterte Instr."};
inline TResString InstBmp{"tmainform.buttoninstbmp.caption", "Bitmap-Instr."};
inline TResString Kanalliste{"tmainform.buttonkanalliste.caption", "Kanalliste"};
inline TResString Hintergrund{"tmainform.buttonhintergrund.caption", "Hintergrund"};

// Console page.
inline TResString ConsActive{"tmainform.checkboxconsactive.caption", "Konsole aktiv"};
inline TResString ClearDisplay{"tmainform.buttonclear.caption", "Anzeige Löschen"};
// Used twice on the console page, as the label before the color swatches and as the caption of
// ButtonConsFont.
inline TResString FontLabel{"tmainform.labelfont.caption", "Schriftart"};
inline TResString ConsRec{"tmainform.checkboxconsrec.caption", "Dateiaufzeichnung"};
inline TResString Help{"tmainform.buttonhelp.caption", "Hilfe"};

// Terminal page.
inline TResString TermActive{"tmainform.checkbox1.caption", "Terminal aktiv"};
inline TResString TermPortLabel{"tmainform.labelportchoice.caption", "Terminalschnittstelle:"};

// Interface page.
inline TResString PortCom{"tmainform.bitbtncom.caption", "Serielle"};
inline TResString PortUDP{"tmainform.bitbtnudp.caption", "UDP-Verbindung"};
inline TResString PortTCPServ{"tmainform.bitbtntcpserv.caption", "Server"};
inline TResString PortTCPConn{"tmainform.bitbtntcpconn.caption", "Client"};
inline TResString PortURL{"tmainform.bitbtnurl.caption", "URL-Anfrage"};
// Still needed although its button is hidden, because the button is built and measured like the
// others.
inline TResString PortWebVisu{"tmainform.bitbtnwebvisu.caption", "Visualisierung"};
inline TResString PortTest{"tmainform.buttontest.caption", "Verbindungstest"};

// Extras menu.
inline TResString MenuLanguage{"tmainform.menuitem_language.caption", "Sprache"};
inline TResString MenuGerman{"tmainform.menuitem_de.caption", "Deutsch"};
inline TResString MenuEnglish{"tmainform.menuitem_en.caption", "English"};
// The default is the language's own name, like the two above, so its readers can find it while
// another language is active. The characters require the source to stay in a Unicode encoding such
// as UTF-8.
inline TResString MenuChinese{"tmainform.menuitem_zh.caption", "中文"};
inline TResString MenuSettings{"tmainform.menuitem_settings.caption", "Einstellungen"};
inline TResString MenuAbout{"tmainform.menuitem_about.caption", "Über Lumatra"};

}  // namespace tmainform
