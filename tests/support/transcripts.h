// The fixed screens of zentorio as the tests expect them, byte for byte, so an
// end-to-end test spells out only the part of the dialogue it is about.
#pragma once

#include <string>

namespace zentorio {

/// The start-up banner.
inline const std::string BANNER =
    "\r\n"
    "Zentorio ver.2.04c\r\n"
    "Utility per i tornei di Crobots: file batch, classifiche e cicli.\r\n"
    "Scritto dagli sviluppatori di Zentorio.\r\n"
    "Questo programma e' fornito cosi' com'e', SENZA ALCUNA GARANZIA.\r\n"
    "Software libero, distribuito con licenza MIT.\r\n";

/// One pass of the main menu, up to its prompt.
inline const std::string MENU =
    "\r\n"
    "Quale utility vuoi utilizzare ?\r\n"
    "\r\n"
    "1) Crobots batch file Creator.\r\n"
    "2) Crobots LOG file Parser.\r\n"
    "3) Cycles Counter.\r\n"
    "0) Esci subito.\r\n"
    "\r\n"
    "Inserisci la tua scelta -> ";

/// The menu's choice 0 as typed ("0\r" echoed) and the goodbye.
inline const std::string MENU_EXIT = "0\r\n\r\nBye bye ...\r\n";

/// The beginning of the unattended run, after the banner.
inline const std::string BATCH_MODE_ON = "\r\nBatch mode on...\r\n\r\n";

}  // namespace zentorio
