// The language text file and the names file of the chosen language, and the
// services that fill a form's captions from it. Controls are found by their
// objectName; a form's section is its objectName.
#pragma once

#include "core/ui/ini_file.h"

#include <QString>

class QWidget;

// The open ini files of the run (one instance).
struct TLanguageFiles {
    ui::IniFile TextIni;  // Language/<file>
    ui::IniFile NamesIni; // Database/Config/<file>
    int LanguageID = 0;
    ui::IniFile IntercomIni;   // Database/IPIntercom.ini
    ui::IniFile AudioIni;      // Database/Audio.ini
    ui::IniFile GenerationIni; // Database/Generation.ini
};
extern TLanguageFiles LanguageFiles;

namespace ui {

// Finds and opens the language text file and the names file: the language ID
// from language/Default.ini [Language] Language, the file name from the
// Define_language row of that ID (connection "PanelConnection"). A file name
// that is not a plain file name is refused. False when the files could not be
// found, or the language text file does not exist; the texts then read as
// empty and problem (when given) says what is wrong, for one report.
bool OpenLanguageFiles(QString* problem = nullptr);
// Opens the two files of a given file name directly (tests, tools).
bool OpenLanguageFilesByName(const QString& fileName);
// Whether the language text file of that name (a Define_language FileName) is
// installed: a plain file name whose file exists in Language/. Start-up shows
// no texts without it.
bool LanguageTextInstalled(const QString& fileName);
void CloseLanguageFiles();

// A text of the language text file; default when missing.
QString LangText(const QString& section, const QString& key, const QString& defaultValue = {});
// The key of a number in the language and names files: its five digits ("00042").
QString NumberKey(int number);
// A text asked for by number: the key is the number with five digits.
QString LangTextNo(const QString& section, int number);
// Writes a text into the open language text file. The file comes with the
// installation: a missing one is never created here (false).
bool WriteLanguageText(const QString& section, const QString& key, const QString& value);
// A name of the names file.
QString NameText(const QString& section, const QString& key, const QString& defaultValue = {});

// What kind of caption a control has for the language services.
enum class CaptionKind { None, Label, TabSheet, StaticText, GroupBox, RadioButton, CheckBox, ListView };
CaptionKind CaptionKindOf(const QWidget* w);
QString CaptionOf(const QWidget* w);
void SetCaptionOf(QWidget* w, const QString& text);

void LoadFormTexts(QWidget* form);
void LoadFormTextsWithItems(QWidget* form);
void WriteFormTexts(QWidget* form);
QString GetNUVOText(unsigned char code);

} // namespace ui
