/*
 * Holds the captions and list items of the interface page as pairs of a dotted key and a German
 * text. The namespaces starting with t serve the settings frames, those starting with u the boxes
 * and the parity names. The variables are inline, so all sources that include them share one
 * object per text. Frames pass the objects themselves to their row and label builders, while boxes
 * read the current string with Q() each time LangUpdate runs.
 */
#pragma once
// The texts of the interface page, its settings frames and port boxes.
#include "core/uResString.h"

namespace tframeportsettingscomport {
// Same words as spbseriell further down, but a separate entry with its own key; a change of
// wording has to be made in both.
inline TResString LabelTitle{"tframeportsettingscomport.labeltitle.caption", "Serielle Schnittstelle"};
inline TResString LabelPort{"tframeportsettingscomport.labelport.caption", "Port"};
inline TResString LabelBaudrate{"tframeportsettingscomport.labelbaudrate.caption", "Baudrate"};
// One string holds the whole list, one entry per line. Without the \n between them, 9600 and 14400
// would run together as 960014400. The entries are bare numbers with no unit.
inline TResString ComboBoxBaudrateItems{
    "tframeportsettingscomport.comboboxbaudrate.items",
    "300\n600\n1200\n2400\n4800\n7200\n9600\n14400\n19200\n38400\n57600\n115200\n230400\n460800\n921600"};
inline TResString LabelDatenbit{"tframeportsettingscomport.labeldatenbit.caption", "Datenbit"};
inline TResString ComboBoxDatenbitItems{"tframeportsettingscomport.comboboxdatenbit.items", "7\n8"};
// Parity has no items entry like its neighbours; the names of its settings stand singly as
// sintfpar... in uframeportsettingscomport. The umlaut makes the literal depend on the encoding
// this source is saved and compiled in.
inline TResString LabelParity{"tframeportsettingscomport.labelparity.caption", "Parität"};
inline TResString LabelStoppbit{"tframeportsettingscomport.labelstoppbit.caption", "Stoppbit"};
inline TResString ComboBoxStoppbitItems{"tframeportsettingscomport.comboboxstoppbit.items", "1\n2"};
// The texts from here to LabelTo2, together with LabelTitle, carry the same names in all five
// frame namespaces. A frame hands its whole namespace to LUMATRA_FRAME_TEXTS, so a new frame
// should keep these spellings.
inline TResString LabelFilter{"tframeportsettingscomport.labelfilter.caption", "Kanalfilter"};
inline TResString CheckBoxFilter{"tframeportsettingscomport.checkboxfilter.caption", "aktiv"};
inline TResString LabelRange1{"tframeportsettingscomport.labelrange1.caption", "Bereich 1"};
// The hash is part of the caption. In order, the texts of the first range read "Bereich 1", "#0",
// "bis", "#49".
inline TResString LabelFrom1{"tframeportsettingscomport.labelfrom1.caption", "#0"};
inline TResString LabelTo1{"tframeportsettingscomport.labelto1.caption", "bis"};
inline TResString LabelUntil1{"tframeportsettingscomport.labeluntil1.caption", "#49"};
// The second range has only its title and the word between the bounds; there are no entries for
// the bounds themselves.
inline TResString LabelRange2{"tframeportsettingscomport.labelrange2.caption", "Bereich 2"};
inline TResString LabelTo2{"tframeportsettingscomport.labelto2.caption", "bis"};
// Despite its name this heads a list of serial interfaces; in the UDP and TCP namespaces the same
// name heads the machine's own addresses.
inline TResString LabelAddresses{"tframeportsettingscomport.labeladdresses.caption", "Verfügbare Schnittstellen"};
inline TResString ButtonRefresh{"tframeportsettingscomport.buttonrefresh.caption", "Aktualisieren"};
}  // namespace tframeportsettingscomport

namespace tframeportsettingsudpport {
// The frame's title; the box uses spbudp, which is worded differently.
inline TResString LabelTitle{"tframeportsettingsudpport.labeltitle.caption", "UDP Socket"};
// Heads the first address group and goes into one AddAddressRows call with the two row labels
// below it.
inline TResString LabelOwn{"tframeportsettingsudpport.labelown.caption", "Eigene Adresse"};
inline TResString LabelLocalIP{"tframeportsettingsudpport.labellocalip.caption", "IP-Adresse"};
inline TResString LabelLocalPort{"tframeportsettingsudpport.labellocalport.caption", "Port"};
inline TResString LabelRemote{"tframeportsettingsudpport.labelremote.caption", "Gegenstelle"};
// Reads like LabelLocalIP but has its own key, so the two rows can be worded apart. The keys say
// client where the user reads "Gegenstelle".
inline TResString LabelClientIP{"tframeportsettingsudpport.labelclientip.caption", "IP-Adresse"};
inline TResString LabelClientPort{"tframeportsettingsudpport.labelclientport.caption", "Port"};
inline TResString LabelFilter{"tframeportsettingsudpport.labelfilter.caption", "Kanalfilter"};
inline TResString CheckBoxFilter{"tframeportsettingsudpport.checkboxfilter.caption", "aktiv"};
inline TResString LabelRange1{"tframeportsettingsudpport.labelrange1.caption", "Bereich 1"};
inline TResString LabelFrom1{"tframeportsettingsudpport.labelfrom1.caption", "#0"};
inline TResString LabelTo1{"tframeportsettingsudpport.labelto1.caption", "bis"};
inline TResString LabelUntil1{"tframeportsettingsudpport.labeluntil1.caption", "#49"};
inline TResString LabelRange2{"tframeportsettingsudpport.labelrange2.caption", "Bereich 2"};
inline TResString LabelTo2{"tframeportsettingsudpport.labelto2.caption", "bis"};
// Goes to BuildAddressPanel together with ButtonRefresh, as heading and button of the address
// list.
inline TResString LabelAddresses{"tframeportsettingsudpport.labeladdresses.caption", "Eigene Adressen"};
inline TResString ButtonRefresh{"tframeportsettingsudpport.buttonrefresh.caption", "Aktualisieren"};
}  // namespace tframeportsettingsudpport

namespace tframeportsettingsurlport {
// The words in brackets tell the user that requests go without SSL; they have to stay in step with
// what the port does.
inline TResString LabelTitle{"tframeportsettingsurlport.labeltitle.caption", "URL Anfrage (kein SSL)"};
inline TResString LabelURL{"tframeportsettingsurlport.labelurl.caption", "URL"};
inline TResString LabelTimeout{"tframeportsettingsurlport.labeltimeout.caption", "Timeout"};
// The unit stands in a label of its own, so the time-out box holds nothing but the number.
inline TResString LabelMs{"tframeportsettingsurlport.labelms.caption", "ms"};
// A list with a single entry, 60000 ms or one minute. Other values can be typed, since the box is
// editable. Entries must be plain digits, as ApplySettings reads the box as an integer.
inline TResString ComboBoxTimeoutItems{"tframeportsettingsurlport.comboboxtimeout.items", "60000"};
// Heads the user and password rows and marks both as optional.
inline TResString LabelLogin{"tframeportsettingsurlport.labellogin.caption", "Benutzerkennung (optional)"};
inline TResString LabelUser{"tframeportsettingsurlport.labeluser.caption", "Benutzer"};
inline TResString LabelPasswort{"tframeportsettingsurlport.labelpasswort.caption", "Passwort"};
inline TResString LabelFilter{"tframeportsettingsurlport.labelfilter.caption", "Kanalfilter"};
inline TResString CheckBoxFilter{"tframeportsettingsurlport.checkboxfilter.caption", "aktiv"};
inline TResString LabelRange1{"tframeportsettingsurlport.labelrange1.caption", "Bereich 1"};
inline TResString LabelFrom1{"tframeportsettingsurlport.labelfrom1.caption", "#0"};
inline TResString LabelTo1{"tframeportsettingsurlport.labelto1.caption", "bis"};
inline TResString LabelUntil1{"tframeportsettingsurlport.labeluntil1.caption", "#49"};
inline TResString LabelRange2{"tframeportsettingsurlport.labelrange2.caption", "Bereich 2"};
// No texts for an address list follow here, because the URL frame builds no such panel.
inline TResString LabelTo2{"tframeportsettingsurlport.labelto2.caption", "bis"};
}  // namespace tframeportsettingsurlport

namespace tframeportsettingstcpserv {
inline TResString LabelTitle{"tframeportsettingstcpserv.labeltitle.caption", "TCP Server"};
inline TResString LabelOwn{"tframeportsettingstcpserv.labelown.caption", "Eigene Adresse"};
inline TResString LabelLocalIP{"tframeportsettingstcpserv.labellocalip.caption", "IP-Adresse"};
inline TResString LabelLocalPort{"tframeportsettingstcpserv.labellocalport.caption", "Port"};
// The only preset is the IPv4 wildcard: a server bound to it listens on all local IPv4 interfaces.
inline TResString ComboBoxLocalIPItems{"tframeportsettingstcpserv.comboboxlocalip.items", "0.0.0.0"};
inline TResString LabelFilter{"tframeportsettingstcpserv.labelfilter.caption", "Kanalfilter"};
inline TResString CheckBoxFilter{"tframeportsettingstcpserv.checkboxfilter.caption", "aktiv"};
inline TResString LabelRange1{"tframeportsettingstcpserv.labelrange1.caption", "Bereich 1"};
inline TResString LabelFrom1{"tframeportsettingstcpserv.labelfrom1.caption", "#0"};
inline TResString LabelTo1{"tframeportsettingstcpserv.labelto1.caption", "bis"};
inline TResString LabelUntil1{"tframeportsettingstcpserv.labeluntil1.caption", "#49"};
inline TResString LabelRange2{"tframeportsettingstcpserv.labelrange2.caption", "Bereich 2"};
inline TResString LabelTo2{"tframeportsettingstcpserv.labelto2.caption", "bis"};
inline TResString LabelAddresses{"tframeportsettingstcpserv.labeladdresses.caption", "Eigene Adressen"};
inline TResString ButtonRefresh{"tframeportsettingstcpserv.buttonrefresh.caption", "Aktualisieren"};
}  // namespace tframeportsettingstcpserv

namespace tframeportsettingstcpconn {
inline TResString LabelTitle{"tframeportsettingstcpconn.labeltitle.caption", "TCP Verbindung"};
inline TResString LabelOwn{"tframeportsettingstcpconn.labelown.caption", "Eigene Adresse"};
inline TResString LabelLocalIP{"tframeportsettingstcpconn.labellocalip.caption", "IP-Adresse"};
inline TResString LabelLocalPort{"tframeportsettingstcpconn.labellocalport.caption", "Port"};
// The preset is the loopback address, which stays within the same machine; the server's preset
// differs, so the two entries are not interchangeable.
inline TResString ComboBoxLocalIPItems{"tframeportsettingstcpconn.comboboxlocalip.items", "127.0.0.1"};
inline TResString LabelRemote{"tframeportsettingstcpconn.labelremote.caption", "Gegenstelle"};
inline TResString LabelClientIP{"tframeportsettingstcpconn.labelclientip.caption", "IP-Adresse"};
inline TResString LabelClientPort{"tframeportsettingstcpconn.labelclientport.caption", "Port"};
inline TResString LabelReconnect{"tframeportsettingstcpconn.labelreconnect.caption", "Mehrfaches Verbinden"};
// Same word as CheckBoxFilter in this frame; only the headings LabelReconnect and LabelFilter tell
// the two apart for the user.
inline TResString CheckBoxAutoReconnect{"tframeportsettingstcpconn.checkboxautoreconnect.caption", "aktiv"};
inline TResString LabelFilter{"tframeportsettingstcpconn.labelfilter.caption", "Kanalfilter"};
inline TResString CheckBoxFilter{"tframeportsettingstcpconn.checkboxfilter.caption", "aktiv"};
inline TResString LabelRange1{"tframeportsettingstcpconn.labelrange1.caption", "Bereich 1"};
inline TResString LabelFrom1{"tframeportsettingstcpconn.labelfrom1.caption", "#0"};
inline TResString LabelTo1{"tframeportsettingstcpconn.labelto1.caption", "bis"};
inline TResString LabelUntil1{"tframeportsettingstcpconn.labeluntil1.caption", "#49"};
inline TResString LabelRange2{"tframeportsettingstcpconn.labelrange2.caption", "Bereich 2"};
inline TResString LabelTo2{"tframeportsettingstcpconn.labelto2.caption", "bis"};
inline TResString LabelAddresses{"tframeportsettingstcpconn.labeladdresses.caption", "Eigene Adressen"};
inline TResString ButtonRefresh{"tframeportsettingstcpconn.buttonrefresh.caption", "Aktualisieren"};
}  // namespace tframeportsettingstcpconn

namespace uframeportsettingscomport {
// Unlike the other u namespaces, this one holds more than a box caption: the parity names follow.
inline TResString spbseriell{"uframeportsettingscomport.spbseriell", "Serielle Schnittstelle"};
inline TResString sintfparnone{"uframeportsettingscomport.sintfparnone", "Keine"};
inline TResString sintfpareven{"uframeportsettingscomport.sintfpareven", "Gerade"};
inline TResString sintfparodd{"uframeportsettingscomport.sintfparodd", "Ungerade"};
// Mark parity sends the parity bit always as 1, space parity always as 0; neither depends on the
// data.
inline TResString sintfparmark{"uframeportsettingscomport.sintfparmark", "Markierung"};
inline TResString sintfparspace{"uframeportsettingscomport.sintfparspace", "Leerzeichen"};
}  // namespace uframeportsettingscomport

namespace uframeportsettingsudpport {
// Read by TPBUDP::LangUpdate, which then adjusts the label's size, so a longer wording is not cut
// off by the label itself.
inline TResString spbudp{"uframeportsettingsudpport.spbudp", "IP/UDP Socket"};
}  // namespace uframeportsettingsudpport

namespace uframeportsettingsurlport {
// Read by TPBURL::LangUpdate in the same way; the frame's title has its own text with the note on
// SSL.
inline TResString spburl{"uframeportsettingsurlport.spburl", "URL-Anfrage"};
}  // namespace uframeportsettingsurlport

namespace uframeportsettingstcpserv {
// Carries the prefix "IP/", which the frame's title leaves out; the UDP and TCP connection
// captions do the same.
inline TResString spbtcpserv{"uframeportsettingstcpserv.spbtcpserv", "IP/TCP Server"};
}  // namespace uframeportsettingstcpserv

namespace uframeportsettingstcpconn {
inline TResString spbtcpconn{"uframeportsettingstcpconn.spbtcpconn", "IP/TCP Verbindung"};
}  // namespace uframeportsettingstcpconn
