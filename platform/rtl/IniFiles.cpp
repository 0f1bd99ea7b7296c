/*
 * Reads and writes INI files through a model of their lines that keeps comments, blank lines and
 * the order of entries. The typed readers and writers turn values into text and back on top of
 * ReadString and WriteString. Both file classes hold a TIniContent: TMemIniFile changes it in
 * memory until UpdateFile writes it out, while TIniFile looks at the disk before each read or
 * change and saves a change at once. Names are compared in a folded form stored with each section
 * and key, so case sensitivity has to be settled before anything is parsed.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

// ---------------------------------------------------------------------------
// Text forms of the typed values (the program's Turkish format settings).

namespace {

// INI files hold their values in the program's Turkish forms, whatever the
// program-wide format settings are.
const TFormatSettings &IniSettings() {
  static const TFormatSettings F = TFormatSettings::Create();
  return F;
}

// Numbers are read with the decimal comma or with the point other writers use.
bool ParseFloat(const QString &AText, double &AValue) {
  static const TFormatSettings Point = InvariantFormatSettings();
  // The point form is tried only where the Turkish one fails.
  return TryStrToFloat(AText, AValue, IniSettings()) || TryStrToFloat(AText, AValue, Point);
}

// FloatToStr: 15 significant digits, decimal comma, scientific below 0.00001 and
// from 1E15 on ("1E20", "1,5E-7").
QString FloatText(double AValue) {
  // Zero has no leading digit to scale by, and negative zero becomes a plain 0 here. Infinities
  // and NaN are left to Qt's own words.
  if (AValue == 0 || !std::isfinite(AValue))
    return AValue == 0 ? QStringLiteral("0") : QString::number(AValue);
  // One digit before the point and 14 after it make the 15. 1234.5 gives the digits 12345, once
  // the zeros are cut, and the exponent 3; the sign is put back at the end.
  const QString E = QString::number(std::fabs(AValue), 'e', 14); // d.ddddddddddddddde±XX
  const qsizetype EPos = E.indexOf(u'e');
  QString Digits = E.left(EPos).remove(u'.');
  const int Exp = E.mid(EPos + 1).toInt();
  while (Digits.size() > 1 && Digits.endsWith(u'0'))
    Digits.chop(1);
  QString Result;
  if (Exp >= 15 || Exp < -5) {
    Result = Digits.left(1);
    if (Digits.size() > 1)
      Result += u',' + Digits.mid(1);
    // The exponent is written without a plus sign or leading zeros.
    Result += u'E' + QString::number(Exp);
  } else if (Exp < 0) {
    // 0.00001 has the exponent -5 and the digit 1, so four zeros go in between: 0,00001.
    Result = QStringLiteral("0,") + QString(-Exp - 1, u'0') + Digits;
  } else if (Digits.size() <= Exp + 1) {
    // A whole number gets back the zeros cut above: 1500 is the digits 15 with exponent 3, so two
    // zeros are added.
    Result = Digits + QString(Exp + 1 - Digits.size(), u'0');
  } else {
    // With the digits 12345 and exponent 3 the comma goes after the fourth digit: 1234,5.
    Result = Digits.left(Exp + 1) + u',' + Digits.mid(Exp + 1);
  }
  return AValue < 0 ? u'-' + Result : Result;
}

// Reads day, month and year in that order, parted by a point, slash or hyphen. Without a year the
// current one is taken, and a part that isn't a number fails the whole text.
bool ParseDate(const QString &AText, TDateTime &AValue) {
  const QStringList Parts =
      Trim(AText).split(QRegularExpression(QStringLiteral("[./-]")));
  if (Parts.size() < 2 || Parts.size() > 3)
    return false;
  int N[3] = {0, 0, 0};
  for (int I = 0; I < Parts.size(); ++I) {
    bool Ok = false;
    N[I] = Trim(Parts[I]).toInt(&Ok);
    if (!Ok || Trim(Parts[I]).isEmpty())
      return false;
  }
  const int CurrentYear = QDate::currentDate().year();
  int Year = Parts.size() == 3 ? N[2] : CurrentYear;
  // The length is checked as well as the number, so a year written as 0024 stays the year 24.
  if (Parts.size() == 3 && Year <= 99 && Trim(Parts[2]).size() <= 2) {
    // Two-digit years fall in the 100 years that start 50 years ago.
    const int Base = CurrentYear - 50;
    // If the current year is 2024, Base is 1974: 80 becomes 1980, while 30 first becomes 1930,
    // lies below Base and ends as 2030.
    Year += Base / 100 * 100;
    if (Year < Base)
      Year += 100;
  }
  // Impossible dates such as 31.02 are refused here, and AValue then keeps what it had.
  return TryEncodeDate(Year, N[1], N[0], AValue);
}

bool ParseTime(const QString &AText, TDateTime &AValue) {
  QString S = Trim(AText);
  int Add = -1; // 12-hour clock: -1 none, 0 AM, 12 PM
  const QString Up = S.toUpper();
  if (Up.endsWith(QLatin1String("AM")) || Up.endsWith(QLatin1String("PM"))) {
    Add = Up.endsWith(QLatin1String("PM")) ? 12 : 0;
    S = Trim(S.left(S.size() - 2));
  }
  // Hours and minutes are required, seconds may be left out, and a fraction is taken only after
  // seconds.
  static const QRegularExpression Re(
      QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,](\\d{1,3}))?)?$"));
  const auto M = Re.match(S);
  if (!M.hasMatch())
    return false;
  int H = M.captured(1).toInt();
  if (Add >= 0) {
    if (H < 1 || H > 12)
      return false;
    // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
    H = H % 12 + Add;
  }
  const QString Ms = M.captured(4);
  // Seconds left out are captured as an empty text, which toInt reads as 0. The fraction is filled
  // up to three digits, so .5 means 500 milliseconds and .25 means 250.
  return TryEncodeTime(H, M.captured(2).toInt(), M.captured(3).toInt(),
                       Ms.isEmpty() ? 0 : QString(Ms + QStringLiteral("00")).left(3).toInt(),
                       AValue);
}

bool ParseDateTime(const QString &AText, TDateTime &AValue) {
  const QString S = Trim(AText);
  const qsizetype Space = S.indexOf(u' ');
  TDateTime D = 0, T = 0;
  // Without a blank the text is a date or a time alone; a time alone gives just the fraction,
  // which falls on the epoch day.
  if (Space < 0) {
    if (ParseDate(S, D)) {
      AValue = D;
      return true;
    }
    if (ParseTime(S, T)) {
      AValue = T;
      return true;
    }
    return false;
  }
  // Only the first blank parts date from time, so the one before AM or PM stays with the time.
  // Both halves must be readable.
  if (!ParseDate(S.left(Space), D) || !ParseTime(S.mid(Space + 1), T))
    return false;
  // Before the epoch the time still counts forward from midnight.
  AValue = D < 0 ? D - T : D + T;
  return true;
}

// Line breaks inside a name or value would split the line in the file and let a
// value make keys or sections of its own; they are written as blanks.
QString OneLine(const QString &S) {
  if (!S.contains(u'\r') && !S.contains(u'\n'))
    return S;
  QString R = S;
  // Each character is replaced on its own, so a CR LF pair becomes two blanks.
  R.replace(u'\r', u' ').replace(u'\n', u' ');
  return R;
}

bool IsBlank(const QString &S) { return Trim(S).isEmpty(); }

} // namespace

// ---------------------------------------------------------------------------
// TCustomIniFile

bool TCustomIniFile::SectionExists(const QString &Section) {
  // The full list of names is built for each question, and the match follows TStringList's own
  // comparison.
  TStringList Sections;
  ReadSections(&Sections);
  return Sections.IndexOf(Section) >= 0;
}

bool TCustomIniFile::ValueExists(const QString &Section, const QString &Ident) {
  TStringList Keys;
  ReadSection(Section, &Keys);
  return Keys.IndexOf(Ident) >= 0;
}

int TCustomIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) {
  int V;
  // A missing key arrives as an empty text, so the parse alone decides between the stored value
  // and Default. The other typed readers work the same way.
  return TryStrToInt(ReadString(Section, Ident, QString()), V) ? V : Default;
}

void TCustomIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value) {
  WriteString(Section, Ident, QString::number(Value));
}

qint64 TCustomIniFile::ReadInt64(const QString &Section, const QString &Ident, qint64 Default) {
  qint64 V;
  return TryStrToInt64(ReadString(Section, Ident, QString()), V) ? V : Default;
}

void TCustomIniFile::WriteInt64(const QString &Section, const QString &Ident, qint64 Value) {
  WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) {
  // Any number other than 0 is true. Default goes through as 1 or 0 and comes back when the text
  // isn't an integer.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value) {
  WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default) {
  double V;
  return ParseFloat(ReadString(Section, Ident, QString()), V) ? V : Default;
}

void TCustomIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value) {
  // Digits past the fifteenth are lost: the double sum of 0.1 and 0.2 is stored as 0,3.
  WriteString(Section, Ident, FloatText(Value));
}

TDateTime TCustomIniFile::ReadDate(const QString &Section, const QString &Ident,
                                   TDateTime Default) {
  TDateTime V;
  return ParseDate(ReadString(Section, Ident, QString()), V) ? V : Default;
}

void TCustomIniFile::WriteDate(const QString &Section, const QString &Ident, TDateTime Value) {
  WriteString(Section, Ident, DateToStr(Value, IniSettings()));
}

TDateTime TCustomIniFile::ReadDateTime(const QString &Section, const QString &Ident,
                                       TDateTime Default) {
  TDateTime V;
  // A date alone is accepted, which is what WriteDateTime leaves for a value at midnight.
  return ParseDateTime(ReadString(Section, Ident, QString()), V) ? V : Default;
}

void TCustomIniFile::WriteDateTime(const QString &Section, const QString &Ident,
                                   TDateTime Value) {
  // The time is left out at midnight.
  WriteString(Section, Ident, DateTimeToStr(Value, IniSettings()));
}

TDateTime TCustomIniFile::ReadTime(const QString &Section, const QString &Ident,
                                   TDateTime Default) {
  TDateTime V;
  return ParseTime(ReadString(Section, Ident, QString()), V) ? V : Default;
}

void TCustomIniFile::WriteTime(const QString &Section, const QString &Ident, TDateTime Value) {
  WriteString(Section, Ident, TimeToStr(Value, IniSettings()));
}

// ---------------------------------------------------------------------------
// TIniContent

QString TIniContent::Key(const QString &AName) const {
  // The folded form is stored when a line is parsed or a name added. Changing CaseSensitive
  // afterwards would leave stored names that no longer match the ones looked up.
  return CaseSensitive ? AName : Classes::ListFoldCase(AName);
}

void TIniContent::Clear() {
  Preamble.clear();
  Sections.clear();
}

// Sorts one line into a section header, a key or a raw line. Comments, blank lines and lines
// without an equals sign stay raw, so that ToLines can give them back.
void TIniContent::AddLine(const QString &ALine, TSection *&ACurrent) {
  const QString S = Trim(ALine);
  if (!S.isEmpty() && S[0] != u';') {
    if (S.startsWith(u'[') && S.endsWith(u']')) {
      // A section named twice is one section: later lines join the first one.
      ACurrent = &AddSection(Trim(S.mid(1, S.size() - 2)));
      return;
    }
    // The first equals sign parts name from value, so a=b=c is the key a with the value b=c.
    // Before the first section header there is nowhere to put a key, and the line goes to the
    // preamble.
    const qsizetype Eq = S.indexOf(u'=');
    if (Eq >= 0 && ACurrent) {
      TEntry E;
      E.IsKey = true;
      E.Name = Trim(S.left(Eq));
      E.Value = Trim(S.mid(Eq + 1));
      E.Fold = Key(E.Name);
      ACurrent->Entries.push_back(std::move(E));
      return;
    }
  }
  TEntry Raw;
  // The untrimmed line is kept, so its indentation survives a rewrite; keys lose the blanks around
  // name and value.
  Raw.Raw = ALine;
  if (ACurrent)
    ACurrent->Entries.push_back(std::move(Raw));
  else
    Preamble.push_back(ALine);
}

void TIniContent::Parse(const QString &AText) {
  TStringList Lines;
  Lines.SetText(AText);
  ParseLines(&Lines);
}

void TIniContent::ParseLines(const TStrings *ALines) {
  Clear();
  TSection *Current = nullptr;
  // Current stays valid: only a new section moves the sections, and AddLine then
  // points Current at it.
  for (int I = 0; I < ALines->Count(); ++I)
    AddLine(ALines->Get(I), Current);
}

void TIniContent::ToLines(TStrings *ALines) const {
  ALines->BeginUpdate();
  ALines->Clear();
  for (const QString &L : Preamble)
    ALines->Add(L);
  for (const TSection &Sec : Sections) {
    // Names and values pass through OneLine here, not when they are set, so the memory keeps line
    // breaks that the file won't have.
    ALines->Add(u'[' + OneLine(Sec.Name) + u']');
    for (const TEntry &E : Sec.Entries)
      ALines->Add(E.IsKey ? OneLine(E.Name) + u'=' + OneLine(E.Value) : E.Raw);
  }
  ALines->EndUpdate();
}

QString TIniContent::Text(const QString &ALineBreak) const {
  TStringList Lines;
  Lines.SetLineBreak(ALineBreak);
  ToLines(&Lines);
  return Lines.Text();
}

// The pointer leads into Sections and holds only until a section is added or erased.
TIniContent::TSection *TIniContent::FindSection(const QString &AName) {
  const QString K = Key(AName);
  for (TSection &S : Sections)
    if (S.Fold == K)
      return &S;
  return nullptr;
}

TIniContent::TSection &TIniContent::AddSection(const QString &AName) {
  // An existing section keeps the spelling it was first given, even if AName differs in case.
  if (TSection *S = FindSection(AName))
    return *S;
  Sections.push_back(TSection{AName, Key(AName), {}});
  return Sections.back();
}

TIniContent::TEntry *TIniContent::FindKey(const QString &ASection, const QString &AName) {
  TSection *S = FindSection(ASection);
  if (!S)
    return nullptr;
  const QString K = Key(AName);
  // Of several keys with the same name the first one counts, for reading and for SetValue alike.
  for (TEntry &E : S->Entries)
    if (E.IsKey && E.Fold == K)
      return &E;
  return nullptr;
}

void TIniContent::SetValue(const QString &ASection, const QString &AName, const QString &AValue) {
  // An existing key keeps its place and spelling; only its value changes.
  if (TEntry *E = FindKey(ASection, AName)) {
    E->Value = AValue;
    return;
  }
  // A missing section is made at the end of the content.
  TSection &S = AddSection(ASection);
  TEntry E;
  E.IsKey = true;
  E.Name = AName;
  E.Value = AValue;
  E.Fold = Key(AName);
  // A new key goes after the section's last line that is not blank, so that the
  // blank lines separating it from the next section stay at its end.
  auto Pos = S.Entries.end();
  // With the entries A=1 and two blank lines, Pos steps back twice and the new key follows A=1. A
  // comment isn't blank, so the key goes after it.
  while (Pos != S.Entries.begin() && !(Pos - 1)->IsKey && IsBlank((Pos - 1)->Raw))
    --Pos;
  S.Entries.insert(Pos, std::move(E));
}

bool TIniContent::EraseSection(const QString &AName) {
  const QString K = Key(AName);
  const auto Old = Sections.size();
  std::erase_if(Sections, [&](const TSection &S) { return S.Fold == K; });
  // The result says whether anything went, which lets TIniFile skip a needless save.
  return Sections.size() != Old;
}

bool TIniContent::DeleteKey(const QString &ASection, const QString &AName) {
  TSection *S = FindSection(ASection);
  if (!S)
    return false;
  const QString K = Key(AName);
  const auto Old = S->Entries.size();
  // Every line of that name goes, so that no older duplicate comes to light.
  std::erase_if(S->Entries, [&](const TEntry &E) { return E.IsKey && E.Fold == K; });
  return S->Entries.size() != Old;
}

// ---------------------------------------------------------------------------
// Shared reading of the section lists

namespace {

// AValue shapes the value before it is listed and is used only when AWithValues is set. A section
// that doesn't exist leaves AStrings empty, and a key present twice is listed twice.
void KeysOf(TIniContent &AContent, const QString &ASection, TStrings *AStrings,
            bool AWithValues, QString (*AValue)(const QString &)) {
  AStrings->BeginUpdate();
  AStrings->Clear();
  if (TIniContent::TSection *S = AContent.FindSection(ASection))
    for (const TIniContent::TEntry &E : S->Entries)
      if (E.IsKey)
        AStrings->Add(AWithValues ? E.Name + u'=' + AValue(E.Value) : E.Name);
  AStrings->EndUpdate();
}

void SectionsOf(const TIniContent &AContent, TStrings *AStrings) {
  AStrings->BeginUpdate();
  AStrings->Clear();
  for (const TIniContent::TSection &S : AContent.Sections)
    AStrings->Add(S.Name);
  AStrings->EndUpdate();
}

QString AsStored(const QString &S) { return S; }

// The Windows profile routines take one pair of surrounding quotes off a value.
QString Unquoted(const QString &S) {
  // The quotes must be the same at both ends, and the length check keeps a lone quote from
  // counting as a pair. Just the outer pair goes: ""a"" becomes "a".
  if (S.size() >= 2 && (S.front() == u'"' || S.front() == u'\'') && S.back() == S.front())
    return S.mid(1, S.size() - 2);
  return S;
}

} // namespace

// ---------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(const QString &AFileName) : TCustomIniFile(AFileName) { LoadValues(); }

TMemIniFile::TMemIniFile(const QString &AFileName, TEncoding AEncoding, bool ACaseSensitive)
    : TCustomIniFile(AFileName), FEncoding(AEncoding) {
  // Has to come before LoadValues, since parsing stores the folded names.
  FContent.CaseSensitive = ACaseSensitive;
  LoadValues();
}

void TMemIniFile::LoadValues() {
  FContent.Clear();
  // A missing file is no error; it gives an empty content.
  if (FFileName.isEmpty() || !QFileInfo::exists(ResolveFilePath(FFileName)))
    return;
  // Found counts only when Determined is true. An encoding kept from one load is treated as chosen
  // by the next, so reloading doesn't replace it.
  TEncoding Found;
  bool Determined;
  const QString Text = ReadTextFile(FFileName, &Found, &Determined);
  // The file's own encoding is kept for the rewrite unless one was chosen.
  if (!FEncoding && Determined && Found != TEncoding::UTF8NoBOM)
    FEncoding = Found;
  FContent.Parse(Text);
}

QString TMemIniFile::ReadString(const QString &Section, const QString &Ident,
                                const QString &Default) {
  const TIniContent::TEntry *E = FContent.FindKey(Section, Ident);
  // A key that is present but empty gives its empty value, not Default. Quotes stay on, unlike in
  // TIniFile.
  return E ? E->Value : Default;
}

void TMemIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value) {
  // Changes memory only; the file stays as it is until UpdateFile.
  FContent.SetValue(Section, Ident, Value);
}

void TMemIniFile::ReadSection(const QString &Section, TStrings *AStrings) {
  KeysOf(FContent, Section, AStrings, false, AsStored);
}

void TMemIniFile::ReadSections(TStrings *AStrings) { SectionsOf(FContent, AStrings); }

void TMemIniFile::ReadSectionValues(const QString &Section, TStrings *AStrings) {
  KeysOf(FContent, Section, AStrings, true, AsStored);
}

void TMemIniFile::EraseSection(const QString &Section) { FContent.EraseSection(Section); }

void TMemIniFile::DeleteKey(const QString &Section, const QString &Ident) {
  FContent.DeleteKey(Section, Ident);
}

void TMemIniFile::UpdateFile() { WriteTextFile(FFileName, FContent.Text(), Encoding()); }

void TMemIniFile::Clear() { FContent.Clear(); }

void TMemIniFile::GetStrings(TStrings *AStrings) const { FContent.ToLines(AStrings); }

// Replaces the content instead of merging into it, as ParseLines clears first.
void TMemIniFile::SetStrings(const TStrings *AStrings) { FContent.ParseLines(AStrings); }

// Without AReload the content stays and the next UpdateFile writes it under the new name; with it,
// changes not yet written are dropped.
void TMemIniFile::Rename(const QString &AFileName, bool AReload) {
  FFileName = AFileName;
  if (AReload)
    LoadValues();
}

// ---------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(const QString &AFileName) : TCustomIniFile(AFileName) { Refresh(); }

TIniFile::TIniFile(const QString &AFileName, TEncoding AEncoding)
    : TCustomIniFile(AFileName), FEncoding(AEncoding) {
  Refresh();
}

void TIniFile::Refresh() {
  // The file is read again whenever it changed on disk since it was last seen.
  const QFileInfo Info(ResolveFilePath(FFileName));
  if (FFileName.isEmpty() || !Info.exists()) {
    FContent.Clear();
    // An empty stamp and a size of -1 match no existing file, so one that appears later is read.
    FStamp = QDateTime();
    FSize = -1;
    return;
  }
  // The time is taken before the file is read, so a write during the reading that gives it a newer
  // time is noticed at the next call.
  const QDateTime Stamp = Info.lastModified();
  // The size also catches a change too quick to move the file's time, provided it alters the
  // length.
  if (Stamp == FStamp && Info.size() == FSize)
    return;
  TEncoding Found;
  bool Determined;
  FContent.Parse(ReadTextFile(Info.filePath(), &Found, &Determined));
  FFileEncoding = Determined && Found != TEncoding::UTF8NoBOM ? std::optional(Found)
                                                              : std::nullopt;
  // Set only after the read has succeeded; if it throws, the old stamp stays and the next call
  // tries again.
  FStamp = Stamp;
  FSize = Info.size();
}

void TIniFile::Save() {
  try {
    // The encoding chosen in the constructor comes first, then the one found in the file, then
    // UTF-8 without a mark.
    WriteTextFile(FFileName, FContent.Text(),
                  FEncoding.value_or(FFileEncoding.value_or(TEncoding::UTF8NoBOM)));
  } catch (const EInOutError &) {
    // The memory now holds a change the disk doesn't. Forgetting the stamp makes the next Refresh
    // go by the disk again, which drops that change.
    FStamp = QDateTime();
    FSize = -1;
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FFileName));
  }
  const QFileInfo Info(ResolveFilePath(FFileName));
  // The file's new state is noted so that the program's own write doesn't cause another read.
  FStamp = Info.lastModified();
  FSize = Info.size();
}

QString TIniFile::ReadString(const QString &Section, const QString &Ident,
                             const QString &Default) {
  Refresh();
  const TIniContent::TEntry *E = FContent.FindKey(Section, Ident);
  return E ? Unquoted(E->Value) : Default;
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value) {
  // Reading first takes in what others have written since, because Save rewrites the whole file
  // from memory.
  Refresh();
  FContent.SetValue(Section, Ident, Value);
  Save();
}

void TIniFile::ReadSection(const QString &Section, TStrings *AStrings) {
  Refresh();
  KeysOf(FContent, Section, AStrings, false, Unquoted);
}

void TIniFile::ReadSections(TStrings *AStrings) {
  Refresh();
  SectionsOf(FContent, AStrings);
}

void TIniFile::ReadSectionValues(const QString &Section, TStrings *AStrings) {
  Refresh();
  KeysOf(FContent, Section, AStrings, true, Unquoted);
}

void TIniFile::EraseSection(const QString &Section) {
  Refresh();
  // Nothing is written when the section wasn't there, so the file isn't touched or created.
  if (FContent.EraseSection(Section))
    Save();
}

void TIniFile::DeleteKey(const QString &Section, const QString &Ident) {
  Refresh();
  // Saves only when a key was really removed, as with EraseSection.
  if (FContent.DeleteKey(Section, Ident))
    Save();
}
