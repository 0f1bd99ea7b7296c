#pragma once
// The form translator. A language file pairs a source text with its translation,
// one "source=translation" line each; TBaseSearch looks a text up with a
// Boyer-Moore-Horspool search over the whole file text held in memory (no index is
// built), TFileSearch loads the file and walks a form to replace the texts of its
// components, and TFormTrsObject ("TranslatedObject1" on the form) records what was
// changed so that ReLoadOrginal can put the original texts back.
//
// Language file: UTF-8 (a byte-order mark is skipped), one entry per line. A key is
// found only after a line feed, so the first line is never matched (it is a header).
// The first occurrence of a key wins. Escapes inside both parts: "^M" a line break,
// "^T" an apostrophe, "^E" an equals sign.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TFormTrsObject;
class TFileSearch;

// ---------------------------------------------------------------------------
// The search over a text buffer.

class TBaseSearch : public TComponent {
public:
  explicit TBaseSearch(TComponent *AOwner = nullptr);
  ~TBaseSearch() override;
  QString ClassName() const override { return QStringLiteral("TBaseSearch"); }

  // Exact matching (default); false compares the letters A-Z without case.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue);
  // The search pattern: setting it stores a line feed, the value and "=".
  const QString &Pattern() const { return FPattern; }
  void SetPattern(const QString &AValue);
  // Separator ("=" after creation); the null character extracts no translation text.
  QChar Ayirac() const { return FAyirac; }
  void SetAyirac(QChar AValue) { FAyirac = AValue; }
  // Result of the last search: the translation found, or the searched text when asked.
  QString DonusDegeri() const { return FDonusDegeri; }
  // Maximum length of translated tool-button captions (0 = no limit).
  int ActCapMaxLen() const { return FActCapMaxLen; }
  void SetActCapMaxLen(int AValue) { FActCapMaxLen = AValue; }

  // Customer replacements: name=value lines (text, "=", replacement). Not owned.
  TStrings *SList_LangCust = nullptr;

  // The text searched: AStart .. AStart + ALength (not owned by the search). A nil
  // start or a length of 0 or less leaves an empty buffer. Resets the position.
  virtual void SetBuffer(const QChar *AStart, int ALength);

  // Looks FindString up from the start of the buffer and returns DonusDegeri. When
  // nothing is found and OrjMetniDondur is true, the result is FindString. A result
  // that SList_LangCust has a replacement for (case-blind name) is replaced.
  QString Find(const QString &FindString, bool OrjMetniDondur);
  // 0-based index (in UTF-16 units) of the next match start, or -1.
  int FindNext();
  // Continues the search with a match starting at StartPos (0-based) or later.
  int FindFrom(int StartPos);

  // The characters of the buffer compared during the last case-blind match attempt.
  QString FoundText() const;

protected:
  // Buffer (not owned) and the current position: the index of the buffer unit that is
  // aligned with the last pattern unit; -1 = start of the buffer.
  const char16_t *FBufStart = nullptr;
  int FBufLen = 0;
  int FPos = -1;

private:
  void PrepareSearch();
  int Search();

  bool FCaseSensitive = true;
  QString FPattern;
  QChar FAyirac = QLatin1Char('=');
  QString FDonusDegeri;
  int FActCapMaxLen = 0;

  int FPatLen = 0;
  bool FPatternReady = false;
  std::unique_ptr<int32_t[]> FShift;     // 65536 Horspool shifts, one per code unit (-1: the
                                         // pattern's length, for units not in the pattern);
                                         // made at the first search of a buffer
  std::vector<char16_t> FShiftSet;       // the units whose shift the pattern set
  int32_t FJumpShift = 0;                // shift after a failed comparison at a full hit
  int FFoundStart = -1;                  // start of the last case-blind comparison
};

// ---------------------------------------------------------------------------
// What a translation records on a form, so that ReLoadOrginal can undo it.

struct RTranslatedObject {
  // The object whose text was changed (a component or one of its Qt objects).
  QPointer<QObject> RefObject;
  // A tree node of RefObject (a QTreeWidget) for a node record; else nullptr.
  QTreeWidgetItem *RefNode = nullptr;
  // The property; empty for a tree node.
  QString RefPropInfo;
  // The text before translation (the escaped key for string lists).
  QString RefPropValue;
  // For string lists: the translation put in.
  QString RefNewValue;
  bool RefIsStrings = false;
  // Restore of records made by class handlers for objects that are not reached by
  // property (column titles, panels ...); when set, ReLoadOrginal calls it.
  std::function<void(const RTranslatedObject &)> RefRestore;
};

// The record list of one form: the component "TranslatedObject1" owned by the form.
class TFormTrsObject : public TComponent {
public:
  explicit TFormTrsObject(TComponent *AOwner = nullptr);
  ~TFormTrsObject() override;
  QString ClassName() const override { return QStringLiteral("TFormTrsObject"); }

  int Count() const { return static_cast<int>(FItems.size()); }
  RTranslatedObject &Items(int AIndex) { return *FItems.at(static_cast<size_t>(AIndex)); }
  void Add(RTranslatedObject ARecord);
  void Clear();

private:
  std::vector<std::unique_ptr<RTranslatedObject>> FItems;
};

// ---------------------------------------------------------------------------
// Class handlers: the translation of one component class in the form walk. Units
// of classes with texts of their own (form header, grids, navigator, wizard,
// radio groups, skinned controls, filter edits, quick help ...) register theirs
// under the Delphi class name (TComponent::ClassName) at start-up.

struct TTrsContext {
  TFileSearch *Translator = nullptr;
  // The form's record list, nullptr when nothing is recorded.
  TFormTrsObject *Recorder = nullptr;
  // Language file "türkçe.lng" without customer replacements: only combo items and
  // grid column fonts are handled.
  bool TurkceOnly = false;
};

struct TTrsClassHandler {
  // Translates the component's own texts; answers true when it handled the
  // component (the walk's other class branches are then skipped).
  std::function<bool(TComponent *AComponent, const TTrsContext &AContext)> Translate;
  // Runs after the generic caption and hint steps (e.g. hints for fixed-size labels).
  std::function<void(TComponent *AComponent, const TTrsContext &AContext)> AfterTranslate;
};

// ---------------------------------------------------------------------------
// The translator component.

class TFileSearch : public TBaseSearch {
public:
  explicit TFileSearch(TComponent *AOwner = nullptr);
  ~TFileSearch() override;
  QString ClassName() const override { return QStringLiteral("TFileSearch"); }

  // The language file; setting it loads the file (a blank name or a missing file
  // leaves an empty buffer).
  const QString &Filename() const { return FFilename; }
  void SetFilename(const QString &AValue);
  QString About() const { return QStringLiteral("s1.01"); }
  void SetAbout(const QString &) {}
  // Font applied to components while translating ("Tahoma" after creation).
  QString LngFontName = QStringLiteral("Tahoma");
  // Font character set applied while translating; 1 (the default) leaves it as it is.
  int LngFontCharSet = 1;

  // Translates the components owned by Control (a form, frame or other control);
  // BackupOriginal on a form records the changes in its "TranslatedObject1".
  virtual void DilDosyasiYukle(TComponent *Control, bool BackupOriginal);
  // Puts back the texts recorded on the form.
  void ReLoadOrginal(TComponent *Form);
  // The form's "TranslatedObject1", cleared when it exists, created otherwise.
  TFormTrsObject *CreateTranslatedObject(TComponent *Form);
  // Applies the language font to every font property of the object.
  void SetFontsNameCharset(QObject *o);
  QString GetTanim() const;

  // The escaping of the form translator's keys: line breaks (CR LF, CR, LF) -> "^M",
  // apostrophe -> "^T", "=" -> "^E", the first "&" removed; and its inverse
  // ("^M" -> CR LF, "^T" -> apostrophe, "^E" -> "=").
  static QString TrsEncode(const QString &AValue);
  static QString TrsDecode(const QString &AValue);

  // The language file's name without folder, lower-cased for A-Z only.
  QString LangFileKey() const;
  // The language file is the Turkish one ("türkçe.lng"): the texts stay as written.
  bool IsTurkceFile() const;

  // Building blocks for class handlers.
  // One text property (by published name) of AObject: looked up, shortened for
  // tool-button captions, recorded and replaced by the decoded translation.
  bool TranslateStrProp(QObject *AObject, const QString &APropName, TFormTrsObject *ARecorder);
  // One text held outside a property (a column title, a panel): returns the new
  // text or the old one; ARestore is kept in the record for ReLoadOrginal.
  QString TranslateText(const QString &AValue, QObject *AObject, TFormTrsObject *ARecorder,
                        std::function<void(const RTranslatedObject &)> ARestore);
  // A string list property (by published name, QStringList or TStrings*) of AObject.
  void TranslateStringsProp(QObject *AObject, const QString &APropName,
                            TFormTrsObject *ARecorder);

  // Registers the handler of a component class (by its Delphi class name);
  // registering again replaces it.
  static void RegisterClassHandler(const QString &AClassName, TTrsClassHandler AHandler);
  static void UnregisterClassHandler(const QString &AClassName);

private:
  void TranslateComponents(TComponent *Control, TFormTrsObject *ARecorder, bool ATurkceOnly);
  void TranslateComponent(TComponent *C, const TTrsContext &AContext);
  bool TranslateByClass(TComponent *C, const TTrsContext &AContext, bool &AIsFrame);
  void TranslateGenericTexts(TComponent *C, TFormTrsObject *ARecorder, bool ASkipOwned);
  void TranslateComboItems(QObject *ACombo, TFormTrsObject *ARecorder);
  void TranslateListWidgetItems(QObject *AList, TFormTrsObject *ARecorder);
  void TranslateTreeNodes(QTreeWidget *ATree, TFormTrsObject *ARecorder);
  void TranslateMemo(QObject *AMemo, const QString &APropName, TFormTrsObject *ARecorder);
  void TranslateStatusBar(QObject *AStatusBar, TFormTrsObject *ARecorder);
  // Looks one list line up: true with the decoded translation when found.
  bool LookUpLine(const QString &ALine, QString &AKey, QString &ATranslation);

  QString FFilename;
  QString FText; // the file text; the buffer points into it
};
