#pragma once

// The program speaks Japanese whatever the machine's locale says. Qt's own
// dialogs take their numbers, units of length and the names of file types
// (from the system's MIME database) from Qt's default locale, which follows
// the environment (LANG and the LC_ variables) unless the program sets it:
// under C a file dialog would name an EMF file "EMF image", under de_DE a
// drawing "unbekannt", and under en_US the page set-up would measure in
// inches. The file dialog's list formats sizes and dates with the system's
// locale, which a program cannot set; the dialog service shows them in the
// default locale (platform/ui/FileDialogColumns.h).
//
// The application object also sets the C library's locale from the
// environment, and a German one writes "1,5" wherever the C library formats
// or reads a number. The program's own texts (the trace, the status line,
// the settings files) never change with the machine, so its numbers stay
// C's.
//
// The texts a printer's driver gives its options come from the print system
// in the machine's language, untouched: the program changes neither the
// environment nor the C library's language of messages.

// Called once the application object exists (it sets the C library's
// locale) and before any window is made (a widget takes the default locale
// when it is made).
void UseProgramLocale();
