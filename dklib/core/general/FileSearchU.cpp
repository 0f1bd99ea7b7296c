/*
 * Replaces the Turkish texts of an interface with translations looked up as "source=translation"
 * lines of a language file held in memory. SetFilename loads the file and points the searcher's
 * buffer at it; a lookup escapes a text to its one-line form, finds it with a skip-table search
 * and passes the result through an optional second list. DilDosyasiYukle walks the components a
 * control owns, trying registered class handlers before the built-in widget branches and then
 * translating captions, titles and hints. When a form is to be backed up, the originals go into a
 * record component it owns, from which ReLoadOrginal puts them back. Pattern, position and last
 * result are members, so one searcher serves one lookup at a time.
 */
#include "dklib/core/general/FileSearchU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TypInfo.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// One entry for each possible UTF-16 code unit, so a char16_t can index the table without a range
// check.
constexpr int CTableSize = 65536;

// The case-blind search's map of a code unit: the letters A-Z to a-z, every other unit to
// itself.
constexpr char16_t CaseFold(char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C; }

QString FileNameOnly(const QString &APath) {
  // Both separators count, so a Windows path is cut on any platform: in "C:\Dil\Türkçe.lng" the
  // last one is at 6 and the name starts at 7. Without a separator P is -1 and the whole text is
  // returned.
  const qsizetype P = std::max(APath.lastIndexOf(QLatin1Char('/')), APath.lastIndexOf(QLatin1Char('\\')));
  return APath.mid(P + 1);
}

// The registered class handlers, by Delphi class name.
QMap<QString, TTrsClassHandler> &ClassHandlers() {
  // Built at the first call, so a handler may be registered while other static objects are still
  // being constructed. The map is shared by all translators of the program.
  static QMap<QString, TTrsClassHandler> Handlers;
  return Handlers;
}

// A form: a widget component that no other widget component owns (forms are owned by
// the application or by nothing), or a top-level window.
bool IsFormComponent(TComponent *C) {
  auto *W = qobject_cast<QWidget *>(C->QtObject());
  if (!W)
    return false;
  if (W->isWindow())
    return true;
  TComponent *Owner = C->Owner();
  return !Owner || !qobject_cast<QWidget *>(Owner->QtObject());
}

bool IsStrProp(const QObject *AObject, const QString &AName) {
  if (!AObject || !IsPublishedProp(AObject, AName))
    return false;
  return PropTypeName(AObject, AName) == QStringLiteral("QString");
}

// The value of a published text property into AValue; false when the object has none of
// that name. The walk asks every component for several of them: a Qt property is looked up
// once here, where asking whether it is published, its type and its value looks it up
// three times. The component's own Name and Tag go the general road.
bool ReadStrProp(const QObject *AObject, const QString &AName, QString &AValue) {
  if (!AObject)
    return false;
  if (SameComponentName(AName, QStringLiteral("Name")) || SameComponentName(AName, QStringLiteral("Tag"))) {
    if (!IsStrProp(AObject, AName))
      return false;
    AValue = GetPropValue(AObject, AName).toString();
    return true;
  }
  const QMetaProperty P = GetPropInfo(AObject, AName);
  // The type must be exactly QString; a property that could merely be converted to text is left
  // alone.
  if (!P.isValid() || qstrcmp(P.typeName(), "QString") != 0)
    return false;
  AValue = P.read(AObject).toString();
  return true;
}

// --- Lines of the list properties the walk translates: combo and list widget items,
// and any published QStringList property.
struct TLineList {
  QObject *Obj = nullptr;
  QString Prop;
  QStringList Lines; // for a QStringList property

  // A combo box or list widget is read and changed live through Obj. For any other object Lines is
  // a copy, so changes made by Put reach the object only through Commit.
  explicit TLineList(QObject *AObject, const QString &AProp) : Obj(AObject), Prop(AProp) {
    if (!qobject_cast<QComboBox *>(Obj) && !qobject_cast<QListWidget *>(Obj))
      Lines = GetPropValue(Obj, Prop).toStringList();
  }
  int Count() const {
    if (auto *C = qobject_cast<QComboBox *>(Obj))
      return C->count();
    if (auto *L = qobject_cast<QListWidget *>(Obj))
      return L->count();
    return static_cast<int>(Lines.size());
  }
  QString Get(int I) const {
    if (auto *C = qobject_cast<QComboBox *>(Obj))
      return C->itemText(I);
    if (auto *L = qobject_cast<QListWidget *>(Obj))
      return L->item(I)->text();
    return Lines.at(I);
  }
  void Put(int I, const QString &S) {
    if (auto *C = qobject_cast<QComboBox *>(Obj))
      C->setItemText(I, S);
    else if (auto *L = qobject_cast<QListWidget *>(Obj))
      L->item(I)->setText(S);
    else
      Lines[I] = S;
  }
  // Writes a property list back (the widgets are changed in place).
  void Commit() {
    if (!qobject_cast<QComboBox *>(Obj) && !qobject_cast<QListWidget *>(Obj))
      SetPropValue(Obj, Prop, Lines);
  }
  // The owner's selected index, -2 when it has none.
  int ItemIndex() const {
    if (auto *C = qobject_cast<QComboBox *>(Obj))
      return C->currentIndex();
    if (auto *L = qobject_cast<QListWidget *>(Obj))
      return L->currentRow();
    if (IsPublishedProp(Obj, QStringLiteral("ItemIndex")))
      return GetPropValue(Obj, QStringLiteral("ItemIndex")).toInt();
    // Kept apart from -1, which is a real state (nothing selected) that SetItemIndex has to be
    // able to put back.
    return -2;
  }
  void SetItemIndex(int AIndex) {
    if (AIndex == -2)
      return;
    // An index the owner already has is not set again: an editable list showing a text that
    // is none of its items (index -1) would lose its text.
    if (AIndex == ItemIndex())
      return;
    if (auto *C = qobject_cast<QComboBox *>(Obj))
      C->setCurrentIndex(AIndex);
    else if (auto *L = qobject_cast<QListWidget *>(Obj))
      L->setCurrentRow(AIndex);
    else
      SetPropValue(Obj, QStringLiteral("ItemIndex"), AIndex);
  }
};

// Runs a step of the walk whose errors are ignored.
template <class F> void IgnoringErrors(F &&AStep) {
  // Swallows whatever the step throws; what the step did before the exception stays done. A return
  // inside the step leaves that step alone, and the surrounding loop goes on.
  try {
    AStep();
  } catch (...) {
  }
}

} // namespace

// ===========================================================================
// TBaseSearch

TBaseSearch::TBaseSearch(TComponent *AOwner) : TComponent(AOwner) {}

TBaseSearch::~TBaseSearch() = default;

void TBaseSearch::SetCaseSensitive(bool AValue) {
  if (FCaseSensitive == AValue)
    return;
  FCaseSensitive = AValue;
  // The skip table holds folded or unfolded units depending on this setting, so it has to be made
  // again before the next search.
  FPatternReady = false;
}

void TBaseSearch::SetPattern(const QString &AValue) {
  // The line feed and the equals sign make a hit stand for a whole source text: "Save" becomes a
  // line feed plus "Save=", which passes over "Save as=" and "Autosave=". The pattern's length
  // therefore counts two units more than the key.
  const QString P = QLatin1Char('\n') + AValue + QLatin1Char('=');
  if (P == FPattern)
    return;
  FPattern = P;
  FPatternReady = false;
}

void TBaseSearch::SetBuffer(const QChar *AStart, int ALength) {
  FPos = -1;
  if (!AStart || ALength <= 0) {
    FBufStart = nullptr;
    FBufLen = 0;
    return;
  }
  // The units are not copied. The owner of the text must keep it alive and unchanged until the
  // buffer is set again.
  FBufStart = reinterpret_cast<const char16_t *>(AStart);
  FBufLen = ALength;
}

// Fills the skip table: for a unit of the pattern, the distance from its last place to the
// pattern's end; 0 for the final unit; -1 for a unit not in the pattern, which Search reads as a
// skip of the full length. For a line feed followed by "ab=" (length 4) the entries are 3 for the
// line feed, 2 for a, 1 for b and 0 for the equals sign. As -1 does not depend on the length, a
// new pattern needs no refill of the other entries.
void TBaseSearch::PrepareSearch() {
  FPatLen = static_cast<int>(FPattern.size());
  FPatternReady = true;
  // The table is made for the first search of a buffer: a translator without a language
  // file (the hotel program's) never needs its quarter of a megabyte.
  if (!FShift) {
    FShift.reset(new int32_t[CTableSize]);
    std::fill_n(FShift.get(), CTableSize, -1);
    FShiftSet.clear();
  }
  // Only the units of the last pattern are put back: the rest of the table already holds
  // the pattern's length.
  for (const char16_t C : FShiftSet)
    FShift[C] = -1;
  FShiftSet.clear();
  if (FPatLen == 0)
    return;
  const char16_t *Pat = reinterpret_cast<const char16_t *>(FPattern.utf16());
  // Runs from left to right so that a repeated unit ends with its smallest distance. A larger one
  // could skip over a match.
  for (int J = 1; J <= FPatLen - 1; ++J) {
    const char16_t C = FCaseSensitive ? Pat[J - 1] : CaseFold(Pat[J - 1]);
    FShift[C] = FPatLen - J;
    FShiftSet.push_back(C);
  }
  const char16_t Last = FCaseSensitive ? Pat[FPatLen - 1] : CaseFold(Pat[FPatLen - 1]);
  // Must be read before the entry is set to 0. It is how far the pattern may move when its last
  // unit fits but the rest does not: the distance to the previous occurrence of that unit, or the
  // full length when there is none. In a line feed plus "a=b=" the earlier equals sign gives 2.
  FJumpShift = FShift[Last] < 0 ? FPatLen : FShift[Last];
  FShift[Last] = 0;
  FShiftSet.push_back(Last);
}

// Returns the position of the pattern's first unit (the line feed, for a pattern made by
// SetPattern), or -1. FPos is the buffer position lying under the pattern's last unit. Looking for
// a line feed plus "ab=" in "x", line feed, "ab=c": FPos starts at 3 on b and moves by 1 to the
// equals sign at 4, whose entry 0 starts the comparison at 4 - 3 = 1, where the other three units
// match.
int TBaseSearch::Search() {
  // Nothing to search: the pattern is prepared once there is a buffer.
  if (!FBufStart || FPattern.isEmpty())
    return -1;
  if (!FPatternReady)
    PrepareSearch();
  // Tested after the preparation, because PrepareSearch is what sets FPatLen for the current
  // pattern.
  if (FBufLen < FPatLen)
    return -1;
  if (FPos < 0)
    FPos = FPatLen - 1;
  const char16_t *Buf = FBufStart;
  const char16_t *Pat = reinterpret_cast<const char16_t *>(FPattern.utf16());
  const int32_t *Shift = FShift.get();
  const int Cmp = FPatLen - 1;

  while (FPos < FBufLen) {
    const char16_t C = FCaseSensitive ? Buf[FPos] : CaseFold(Buf[FPos]);
    const int32_t S = Shift[C];
    if (S != 0) {
      FPos += S < 0 ? FPatLen : S;
      continue;
    }
    const int Start = FPos - Cmp;
    int J = 0;
    if (FCaseSensitive) {
      while (J < Cmp && Buf[Start + J] == Pat[J])
        ++J;
    } else {
      FFoundStart = Start;
      while (J < Cmp && CaseFold(Buf[Start + J]) == CaseFold(Pat[J]))
        ++J;
    }
    if (J == Cmp) {
      // Moves past the whole match, so that the next call of FindNext goes on behind it instead of
      // finding it again.
      FPos += FPatLen;
      // When FAyirac is not null, the text behind the pattern up to the next carriage return, or
      // to the end of the buffer, becomes the result. With Start 0 and a line feed, "ab=xy" and a
      // carriage return, the value begins at 4, E stops at 6 and the result is "xy".
      if (!FAyirac.isNull()) {
        int E = Start + FPatLen;
        while (E < FBufLen && Buf[E] != u'\r')
          ++E;
        FDonusDegeri = QString(reinterpret_cast<const QChar *>(Buf + Start + FPatLen),
                               E - (Start + FPatLen));
      }
      return Start;
    }
    FPos += FJumpShift;
  }
  return -1;
}

int TBaseSearch::FindNext() { return Search(); }

int TBaseSearch::FindFrom(int StartPos) {
  // Puts the last unit of the pattern where it lies when the pattern starts at StartPos, so a
  // match beginning exactly there is still found. A negative start counts as 0.
  FPos = std::max(StartPos, 0) + static_cast<int>(FPattern.size()) - 1;
  return Search();
}

QString TBaseSearch::FoundText() const {
  if (FFoundStart < 0 || !FBufStart || FFoundStart + FPatLen > FBufLen)
    return QString();
  return QString(reinterpret_cast<const QChar *>(FBufStart + FFoundStart), FPatLen);
}

// Returns the translation. Without one it returns FindString itself when OrjMetniDondur is set,
// otherwise an empty text. FindString must already be in the escaped form of TrsEncode, and so is
// the result; callers decode it before showing it.
QString TBaseSearch::Find(const QString &FindString, bool OrjMetniDondur) {
  SetPattern(FindString);
  // Cleared first because Search writes the result only on a match; the translation of the
  // previous text would otherwise be returned for this one.
  FDonusDegeri.clear();
  FPos = -1;
  const int At = FindNext();
  // A line with an empty translation counts as untranslated: it must not blank the text.
  const bool Found = At >= 0 && (FAyirac.isNull() || !FDonusDegeri.isEmpty());
  if (!Found && OrjMetniDondur)
    FDonusDegeri = FindString;
  // The second list is keyed by the outcome of the first lookup. It can thus reword a translation,
  // and also a text the language file lacks, provided OrjMetniDondur has put the source in its
  // place. An entry with an empty value changes nothing.
  if (SList_LangCust && !FDonusDegeri.isEmpty()) {
    const QString Cust = SList_LangCust->Values(FDonusDegeri);
    if (!Cust.isEmpty())
      FDonusDegeri = Cust;
  }
  return FDonusDegeri;
}

// ===========================================================================
// TFormTrsObject

TFormTrsObject::TFormTrsObject(TComponent *AOwner) : TComponent(AOwner) {}

TFormTrsObject::~TFormTrsObject() { Clear(); }

void TFormTrsObject::Add(RTranslatedObject ARecord) {
  FItems.push_back(std::make_unique<RTranslatedObject>(std::move(ARecord)));
}

void TFormTrsObject::Clear() { FItems.clear(); }

// ===========================================================================
// TFileSearch

TFileSearch::TFileSearch(TComponent *AOwner) : TBaseSearch(AOwner) {}

TFileSearch::~TFileSearch() = default;

QString TFileSearch::GetTanim() const {
  return QStringLiteral("Dil dosyası çevirici: formların ve metinlerin Türkçe yazılarını "
                        "dil dosyasındaki \"kaynak=çeviri\" satırlarıyla değiştirir.");
}

void TFileSearch::SetFilename(const QString &AValue) {
  FFilename = AValue;
  // The buffer points into FText, so it is detached before the text is cleared. If the name is
  // blank or the file does not exist it stays detached, and lookups then find no line.
  SetBuffer(nullptr, 0);
  FText.clear();
  if (Trim(AValue).isEmpty())
    return;
  const QString Path = ResolveFilePath(PathFromDelphi(AValue));
  if (!FileExists(Path))
    return;
  TStringList Lines;
  Lines.LoadFromFile(Path, TEncoding::UTF8);
  FText = Lines.Text();
  SetBuffer(FText.constData(), static_cast<int>(FText.size()));
}

QString TFileSearch::LangFileKey() const { return LowerCase(FileNameOnly(FFilename)); }

bool TFileSearch::IsTurkceFile() const { return LangFileKey() == QStringLiteral("türkçe.lng"); }

// Brings a text into the form of a key, which has to fit on one line and may not hold the equals
// sign that ends it. A carriage return with its line feed, or either alone, becomes one "^M". The
// first ampersand is dropped and later ones stay: "&Dosya=1", a line break and "A&B" give
// "Dosya^E1^MA&B".
QString TFileSearch::TrsEncode(const QString &AValue) {
  QString R;
  R.reserve(AValue.size() + 8);
  bool AmpRemoved = false;
  for (qsizetype I = 0; I < AValue.size(); ++I) {
    const QChar C = AValue.at(I);
    if (C == QLatin1Char('\r')) {
      R += QStringLiteral("^M");
      if (I + 1 < AValue.size() && AValue.at(I + 1) == QLatin1Char('\n'))
        ++I;
    } else if (C == QLatin1Char('\n')) {
      R += QStringLiteral("^M");
    } else if (C == QLatin1Char('\'')) {
      R += QStringLiteral("^T");
    } else if (C == QLatin1Char('=')) {
      R += QStringLiteral("^E");
    } else if (C == QLatin1Char('&') && !AmpRemoved) {
      AmpRemoved = true;
    } else {
      R += C;
    }
  }
  return R;
}

// Not a full inverse of TrsEncode: a line break comes back as carriage return plus line feed
// whatever it was before, and the dropped ampersand does not return. A translation brings its own.
QString TFileSearch::TrsDecode(const QString &AValue) {
  QString R = AValue;
  R.replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
  R.replace(QStringLiteral("^T"), QStringLiteral("'"));
  R.replace(QStringLiteral("^E"), QStringLiteral("="));
  return R;
}

void TFileSearch::RegisterClassHandler(const QString &AClassName, TTrsClassHandler AHandler) {
  // Replaces an earlier handler of the same name. The walk looks up exactly what ClassName
  // returns, so a derived class that reports another name needs an entry of its own.
  ClassHandlers().insert(AClassName, std::move(AHandler));
}

void TFileSearch::UnregisterClassHandler(const QString &AClassName) {
  ClassHandlers().remove(AClassName);
}

TFormTrsObject *TFileSearch::CreateTranslatedObject(TComponent *Form) {
  if (!Form)
    return nullptr;
  if (auto *Existing =
          dynamic_cast<TFormTrsObject *>(Form->FindComponent(QStringLiteral("TranslatedObject1")))) {
    // A form has one record component, found by its name and used again. Clearing it forgets the
    // earlier originals, so ReLoadOrginal has to run before a form is translated again; otherwise
    // the texts recorded as originals are the translated ones on show.
    Existing->Clear();
    return Existing;
  }
  auto *Trs = new TFormTrsObject(Form); // owned by the form
  Trs->SetName(QStringLiteral("TranslatedObject1"));
  return Trs;
}

void TFileSearch::SetFontsNameCharset(QObject *o) {
  if (!o || IsTurkceFile())
    return;
  // Qt fonts carry no character set: LngFontCharSet has nothing to change here.
  const QString FontName = Trim(LngFontName);
  if (FontName.isEmpty())
    return;
  const QMetaObject *Meta = o->metaObject();
  for (const int I : WritablePropsOfType(Meta, QMetaType::fromType<QFont>())) {
    const QMetaProperty P = Meta->property(I);
    // Handled property by property: the returns inside skip one font, and a property that fails
    // does not keep the others from being changed.
    IgnoringErrors([&] {
      QFont F = P.read(o).value<QFont>();
      if (F.family() == FontName)
        return;
      // Report controls keep their fonts unless they use a serif face.
      const TComponent *C = ComponentOf(o);
      if (C && C->ClassName().startsWith(QStringLiteral("TQR")) && !F.family().contains(QStringLiteral("Serif")))
        return;
      F.setFamily(FontName);
      P.write(o, F);
    });
  }
}

// --- The building blocks ---------------------------------------------------

bool TFileSearch::TranslateStrProp(QObject *AObject, const QString &APropName,
                                   TFormTrsObject *ARecorder) {
  QString Cur;
  if (!ReadStrProp(AObject, APropName, Cur) || Cur.isEmpty())
    return false;
  QString Res = Find(TrsEncode(Cur), true);
  if (Res == Cur)
    return false;
  // Shortens captions of tool buttons so that the two dots fit within the limit: with a limit of
  // 10, a translation of 14 units keeps 8 and gets "..". Other captions keep their full length.
  if (ActCapMaxLen() > 0 && Res.size() > ActCapMaxLen() &&
      APropName.compare(QStringLiteral("Caption"), Qt::CaseInsensitive) == 0) {
    TComponent *C = ComponentOf(AObject);
    if (qobject_cast<QToolButton *>(AObject) || (C && C->ClassName() == QStringLiteral("TToolButton")))
      Res = Res.left(std::max(ActCapMaxLen() - 2, 0)) + QStringLiteral("..");
  }
  if (ARecorder) {
    RTranslatedObject R;
    R.RefObject = AObject;
    R.RefPropInfo = APropName;
    R.RefPropValue = Cur;
    ARecorder->Add(std::move(R));
  }
  SetPropValue(AObject, APropName, TrsDecode(Res));
  return true;
}

// For texts that are not reached through a published property. The caller has to set the returned
// text itself, and passes in ARestore the step that ReLoadOrginal runs to put the old text back.
QString TFileSearch::TranslateText(const QString &AValue, QObject *AObject,
                                   TFormTrsObject *ARecorder,
                                   std::function<void(const RTranslatedObject &)> ARestore) {
  if (AValue.isEmpty())
    return AValue;
  const QString Res = Find(TrsEncode(AValue), true);
  if (Res == AValue)
    return AValue;
  if (ARecorder) {
    RTranslatedObject R;
    R.RefObject = AObject;
    R.RefPropValue = AValue;
    R.RefRestore = std::move(ARestore);
    ARecorder->Add(std::move(R));
  }
  return TrsDecode(Res);
}

bool TFileSearch::LookUpLine(const QString &ALine, QString &AKey, QString &ATranslation) {
  if (ALine.isEmpty())
    return false;
  AKey = TrsEncode(ALine);
  const QString Res = Find(AKey, true);
  // Compared with the key and not with the line, since escaping alone can change a line. "&Aç"
  // without a translation comes back as "Aç", which must not count as translated. The output
  // parameters are meant for use only when the result is true.
  if (Res == AKey)
    return false;
  ATranslation = TrsDecode(Res);
  return ATranslation != ALine;
}

void TFileSearch::TranslateStringsProp(QObject *AObject, const QString &APropName,
                                       TFormTrsObject *ARecorder) {
  if (!AObject)
    return;
  const bool IsWidgetList = qobject_cast<QComboBox *>(AObject) || qobject_cast<QListWidget *>(AObject);
  if (!IsWidgetList && PropTypeName(AObject, APropName) != QStringLiteral("QStringList"))
    return;
  TLineList List(AObject, APropName);
  // Taken before the lines change and set again at the end, as replacing the lines of a list can
  // move or clear its selection.
  const int Index = List.ItemIndex();
  bool Changed = false;
  for (int I = 0; I < List.Count(); ++I) {
    QString Key, Tr;
    if (!LookUpLine(List.Get(I), Key, Tr))
      continue;
    if (ARecorder) {
      RTranslatedObject R;
      R.RefObject = AObject;
      R.RefPropInfo = APropName;
      // The record holds the escaped key together with the new text, but no position.
      // ReLoadOrginal finds the line by its translation, so it still works after lines were added
      // or moved.
      R.RefPropValue = Key;
      R.RefNewValue = Tr;
      R.RefIsStrings = true;
      ARecorder->Add(std::move(R));
    }
    List.Put(I, Tr);
    Changed = true;
  }
  if (Changed)
    List.Commit();
  List.SetItemIndex(Index);
}

// --- The class branches of the walk ------------------------------------------

void TFileSearch::TranslateComboItems(QObject *ACombo, TFormTrsObject *ARecorder) {
  // For a combo box or list widget the name is just a label in the record; TLineList reaches the
  // items through the widget's own methods.
  TranslateStringsProp(ACombo, QStringLiteral("Items"), ARecorder);
}

void TFileSearch::TranslateListWidgetItems(QObject *AList, TFormTrsObject *ARecorder) {
  TranslateStringsProp(AList, QStringLiteral("Items"), ARecorder);
}

void TFileSearch::TranslateTreeNodes(QTreeWidget *ATree, TFormTrsObject *ARecorder) {
  // The iterator visits nodes at all depths, but the walk translates just the first column.
  for (QTreeWidgetItemIterator It(ATree); *It; ++It) {
    QTreeWidgetItem *Node = *It;
    QString Key, Tr;
    const QString Old = Node->text(0);
    if (!LookUpLine(Old, Key, Tr))
      continue;
    if (ARecorder) {
      RTranslatedObject R;
      R.RefObject = ATree;
      // A tree node is no QObject, so nothing clears this pointer when the node is deleted.
      // ReLoadOrginal therefore looks for it in the tree before using it.
      R.RefNode = Node;
      R.RefPropValue = Old;
      ARecorder->Add(std::move(R));
    }
    Node->setText(0, Tr);
  }
}

void TFileSearch::TranslateMemo(QObject *AMemo, const QString &APropName, TFormTrsObject *ARecorder) {
  QString Cur;
  if (!ReadStrProp(AMemo, APropName, Cur) || Cur.isEmpty())
    return;
  // The editors keep their lines apart with a line feed.
  QString New = TrsDecode(Find(TrsEncode(Cur), true));
  // Decoding makes each line break a carriage return plus line feed. Left so, a text of several
  // lines without a translation would differ from Cur by its breaks alone and be recorded and
  // written back.
  New.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (New == Cur)
    return;
  if (ARecorder) {
    RTranslatedObject R;
    R.RefObject = AMemo;
    R.RefPropInfo = APropName;
    R.RefPropValue = Cur;
    ARecorder->Add(std::move(R));
  }
  SetPropValue(AMemo, APropName, New);
}

void TFileSearch::TranslateStatusBar(QObject *AStatusBar, TFormTrsObject *ARecorder) {
  auto *Bar = qobject_cast<QStatusBar *>(AStatusBar);
  if (!Bar)
    return;
  // The simple text is the bar's message.
  const QString Simple = Bar->currentMessage();
  if (!Simple.isEmpty()) {
    // ReLoadOrginal calls a restore step before it checks whether the recorded object still
    // exists, so the step has to watch for the bar's deletion itself.
    QPointer<QStatusBar> Guard(Bar);
    const QString New = TranslateText(Simple, Bar, ARecorder, [Guard](const RTranslatedObject &R) {
      if (Guard)
        Guard->showMessage(R.RefPropValue);
    });
    if (New != Simple)
      Bar->showMessage(New);
  }
  // The panels are the bar's labels; labels that are components translate themselves.
  const auto Labels = Bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
  for (QLabel *Panel : Labels) {
    if (ComponentOf(Panel))
      continue;
    const QString Old = Panel->text();
    QString Key, Tr;
    if (!LookUpLine(Old, Key, Tr))
      continue;
    if (ARecorder) {
      RTranslatedObject R;
      R.RefObject = Panel;
      // The label's own Qt property, through which ReLoadOrginal writes the old text back in its
      // general branch.
      R.RefPropInfo = QStringLiteral("text");
      R.RefPropValue = Old;
      ARecorder->Add(std::move(R));
    }
    Panel->setText(Tr);
  }
}

// Translates what is special to the component's kind; the first branch that fits ends the search.
// True means a branch took the component. The captions and hints are left to
// TranslateGenericTexts, which runs afterwards in either case.
bool TFileSearch::TranslateByClass(TComponent *C, const TTrsContext &AContext, bool &AIsFrame) {
  AIsFrame = false;
  QObject *O = C->QtObject();
  TFormTrsObject *Rec = AContext.Recorder;

  const auto &Handlers = ClassHandlers();
  const auto It = Handlers.constFind(C->ClassName());
  // A handler that returns false lets the built-in branches below deal with the component as well.
  if (It != Handlers.constEnd() && It->Translate && It->Translate(C, AContext))
    return true;
  if (!O)
    return false;

  if (auto *Combo = qobject_cast<QComboBox *>(O);
      Combo && C->Name().compare(QStringLiteral("ComboLANG"), Qt::CaseInsensitive) != 0) {
    TranslateComboItems(Combo, Rec);
    return true;
  }
  if (auto *Tree = qobject_cast<QTreeWidget *>(O)) {
    TranslateTreeNodes(Tree, Rec);
    return true;
  }
  if (qobject_cast<QListWidget *>(O)) {
    TranslateListWidgetItems(O, Rec);
    return true;
  }
  if (qobject_cast<QPlainTextEdit *>(O) || qobject_cast<QTextEdit *>(O)) {
    TranslateMemo(O, QStringLiteral("plainText"), Rec);
    return true;
  }
  if (qobject_cast<QStatusBar *>(O)) {
    TranslateStatusBar(O, Rec);
    return true;
  }
  // A frame: a component that owns components of its own.
  if (C->ComponentCount() > 0) {
    // Set before the recursion, so that the caller still knows of the frame if a component inside
    // it throws.
    AIsFrame = true;
    TranslateComponents(C, Rec, false);
    return true;
  }
  return false;
}

void TFileSearch::TranslateGenericTexts(TComponent *C, TFormTrsObject *ARecorder, bool ASkipOwned) {
  QObject *O = C->QtObject();
  if (!O)
    return;
  // Captions and hints are separate steps: an error in the first skips what is left of that step,
  // but the hints are still translated.
  IgnoringErrors([&] {
    TranslateStrProp(O, QStringLiteral("Caption"), ARecorder);
    TranslateStrProp(O, QStringLiteral("TextHint"), ARecorder);
    // Owned components are reached here when their owner was taken by a widget or handler branch,
    // which does not walk them. For a frame they already went through the walk, and a second pass
    // would look up the translated texts as if they were sources.
    if (!ASkipOwned)
      for (int I = 0; I < C->ComponentCount(); ++I)
        TranslateStrProp(C->Components(I)->QtObject(), QStringLiteral("Caption"), ARecorder);
    if (IsPublishedProp(O, QStringLiteral("BoundLabel")))
      TranslateStrProp(GetPropValue(O, QStringLiteral("BoundLabel")).value<QObject *>(),
                       QStringLiteral("Caption"), ARecorder);
    TranslateStrProp(O, QStringLiteral("Title"), ARecorder);
  });
  IgnoringErrors([&] {
    TranslateStrProp(O, QStringLiteral("Hint"), ARecorder);
    if (!ASkipOwned)
      for (int I = 0; I < C->ComponentCount(); ++I)
        TranslateStrProp(C->Components(I)->QtObject(), QStringLiteral("Hint"), ARecorder);
  });
}

void TFileSearch::TranslateComponent(TComponent *C, const TTrsContext &AContext) {
  const auto &Handlers = ClassHandlers();
  const auto It = Handlers.constFind(C->ClassName());

  if (AContext.TurkceOnly) {
    // The Turkish file: the interface is already Turkish; only combo items (which
    // code may fill with translatable texts) and the grid fonts are handled.
    if (It != Handlers.constEnd() && It->Translate && It->Translate(C, AContext))
      return;
    if (auto *Combo = qobject_cast<QComboBox *>(C->QtObject()))
      TranslateComboItems(Combo, nullptr);
    return;
  }

  if (QObject *O = C->QtObject())
    SetFontsNameCharset(O);
  bool IsFrame = false;
  IgnoringErrors([&] { TranslateByClass(C, AContext, IsFrame); });
  // A frame's own components were translated with the frame.
  TranslateGenericTexts(C, AContext.Recorder, IsFrame);
  // Runs last, so the handler sees the final captions and hints. It runs even if its Translate
  // step failed or declined the component.
  if (It != Handlers.constEnd() && It->AfterTranslate)
    IgnoringErrors([&] { It->AfterTranslate(C, AContext); });
}

void TFileSearch::TranslateComponents(TComponent *Control, TFormTrsObject *ARecorder,
                                      bool ATurkceOnly) {
  TTrsContext Ctx;
  Ctx.Translator = this;
  Ctx.Recorder = ARecorder;
  Ctx.TurkceOnly = ATurkceOnly;
  // The list is copied: a handler may create components (and the record list is one).
  QList<TComponent *> Owned;
  // The copy holds plain pointers: a handler may add components, which this pass does not visit,
  // but must not free one that is still ahead in the list.
  for (int I = 0; I < Control->ComponentCount(); ++I)
    Owned.append(Control->Components(I));
  for (TComponent *C : std::as_const(Owned)) {
    // The record component is owned by the form it serves and so turns up among the form's
    // components.
    if (C == ARecorder)
      continue;
    TranslateComponent(C, Ctx);
  }
}

void TFileSearch::DilDosyasiYukle(TComponent *Control, bool BackupOriginal) {
  if (!Control)
    return;
  // The short walk is enough only while the second list is absent or empty. With entries in it,
  // Find can reword even texts that have no line in the file, so the full walk is needed.
  if (IsTurkceFile() && (!SList_LangCust || SList_LangCust->Count() == 0)) {
    TranslateComponents(Control, nullptr, true);
    return;
  }
  TFormTrsObject *Rec = nullptr;
  // Originals are kept for whole forms only. For any other control Rec stays null and the
  // translation cannot be taken back through ReLoadOrginal.
  if (BackupOriginal && IsFormComponent(Control))
    Rec = CreateTranslatedObject(Control);
  TranslateComponents(Control, Rec, false);
}

void TFileSearch::ReLoadOrginal(TComponent *Form) {
  if (!Form)
    return;
  auto *Trs = dynamic_cast<TFormTrsObject *>(Form->FindComponent(QStringLiteral("TranslatedObject1")));
  if (!Trs)
    return;
  // The records stay after the restore; CreateTranslatedObject clears them at the next backup. An
  // error in one record does not stop the rest.
  for (int I = 0; I < Trs->Count(); ++I) {
    const RTranslatedObject &R = Trs->Items(I);
    IgnoringErrors([&] {
      if (R.RefRestore) {
        R.RefRestore(R);
        return;
      }
      QObject *O = R.RefObject.data();
      if (!O)
        return; // the object is gone
      if (R.RefIsStrings) {
        TLineList List(O, R.RefPropInfo);
        const int Index = List.ItemIndex();
        // Each record restores one line, the first that still shows its translation. If "A" and
        // "B" both became "X", the record of "A" takes the first "X" and the record of "B" then
        // finds the second, because records are kept in the order of the lines.
        for (int L = 0; L < List.Count(); ++L)
          if (List.Get(L) == R.RefNewValue) {
            // The key is the escaped text; the line gets the text it stands for.
            List.Put(L, TrsDecode(R.RefPropValue));
            List.Commit();
            break;
          }
        List.SetItemIndex(Index);
      } else if (R.RefNode) {
        auto *Tree = qobject_cast<QTreeWidget *>(O);
        if (!Tree)
          return;
        // Only a node that still belongs to the tree.
        for (QTreeWidgetItemIterator It(Tree); *It; ++It)
          if (*It == R.RefNode) {
            R.RefNode->setText(0, R.RefPropValue);
            break;
          }
      } else {
        SetPropValue(O, R.RefPropInfo, R.RefPropValue);
      }
    });
  }
}
