// The grid's layout files: the user's arrangement, the design copy, the fingerprinted
// variant and the custom Enter order in the user's grid folder, and the old binary layout
// of fixed-size records, read once and converted.
#include "dklib/controls/grid/DkGridFileU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBGrids.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString SelfGrid = QStringLiteral("SELFGRID");

// One column of the old binary layout: a record of 492 bytes (texts are a length byte and
// 50 bytes of the ANSI code page; numbers little-endian).
struct TDkGridFile {
  static constexpr int Size = 492;
  QString TitleFontName;
  int TitleFontSize = 0;
  TFontStyles TitleFontStyle = 0;
  TColor TitleFontColor = 0;
  TColor TitleColor = 0;
  QString TitleCaption;
  QString ColumnFontName;
  int ColumnFontSize = 0;
  TColor ColumnFontColor = 0;
  TFontStyles ColumnFontStyle = 0;
  TColor ColumnColor = 0;
  int ColumnWidth = 0;
  bool ColumnVisible = false;
  QString ColumnFieldName;
  bool ReadOnly = false;
  int ButtonStyle = 0;

  static TDkGridFile Read(const char *P) {
    TDkGridFile R;
    R.TitleFontName = ShortString(P + 0);
    R.TitleFontSize = UInt16(P + 52);
    R.TitleFontStyle = Style(P[54]);
    R.TitleFontColor = UInt32(P + 56);
    R.TitleColor = UInt32(P + 60);
    R.TitleCaption = ShortString(P + 64);
    R.ColumnFontName = ShortString(P + 115);
    R.ColumnFontSize = UInt16(P + 166);
    R.ColumnFontColor = UInt32(P + 168);
    R.ColumnFontStyle = Style(P[172]);
    R.ColumnColor = UInt32(P + 176);
    R.ColumnWidth = static_cast<std::int32_t>(UInt32(P + 180));
    R.ColumnVisible = P[184] != 0;
    R.ColumnFieldName = ShortString(P + 185);
    R.ReadOnly = P[236] != 0;
    R.ButtonStyle = static_cast<unsigned char>(P[237]);
    return R;
  }

private:
  static QString ShortString(const char *P) {
    const int Len = std::min<int>(static_cast<unsigned char>(P[0]), 50);
    return Cp1254ToString(QByteArray(P + 1, Len));
  }
  static int UInt16(const char *P) {
    return static_cast<unsigned char>(P[0]) | (static_cast<unsigned char>(P[1]) << 8);
  }
  static TColor UInt32(const char *P) {
    TColor V = 0;
    for (int I = 3; I >= 0; --I)
      V = (V << 8) | static_cast<unsigned char>(P[I]);
    return V;
  }
  // Bit 0 bold, 1 italic, 2 underline, 3 strike-out: the same bits as TFontStyles.
  static TFontStyles Style(char AByte) { return static_cast<unsigned char>(AByte) & 0x0F; }
};

TFont MakeFont(const QString &AName, int ASize, TFontStyles AStyle, TColor AColor) {
  TFont F;
  F.Name = AName;
  F.Size = ASize;
  F.Style = AStyle;
  F.Color = AColor;
  return F;
}

bool HasExtension(const QString &AFileName, const QString &AExt) {
  return ExtractFileExt(AFileName).compare(AExt, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- Names.

QString DkGridFile::LayoutFileName(const TDkGenelCmp *AGenel, const TComponent &AGrid, const QString &ASuffix,
                                   const QString &AMiddle, const QString &AEnd) {
  if (!AGenel)
    return QString();
  const QString FormClass = AGrid.Owner() ? AGrid.Owner()->ClassName() : QString();
  return AGenel->GridDizini() + FormClass + QLatin1Char('_') + AMiddle + AGrid.Name() + ASuffix + AEnd;
}

QString DkGridFile::ColumnsMD5(const TDBGrid &AGrid) {
  QString Names;
  for (int I = 0; I < AGrid.Columns().Count(); ++I)
    Names += AGrid.Columns().Items(I)->FieldName();
  return TUtils::MD5(Names);
}

// --- Saving.

void DkGridFile::Save(TDBGrid &AGrid, const QString &FileName) {
  QString Name = FileName;
  // 1. The old binary file goes; the layout is written beside it as ".agr".
  if (HasExtension(Name, QStringLiteral(".ini"))) {
    QFile::remove(Name);
    Name = ChangeFileExt(Name, QStringLiteral(".agr"));
  }
  if (Name.isEmpty())
    return;
  try {
    // 2. The file as it stands (sections of columns the grid no longer has stay).
    TMemIniFile Ini(Name, TEncoding::UTF8);
    try {
      // 3. A section per column with a field, in column order.
      for (int I = 0; I < AGrid.Columns().Count(); ++I) {
        TColumn *C = AGrid.Columns().Items(I);
        const QString S = C->FieldName();
        if (S.trimmed().isEmpty())
          continue;
        Ini.EraseSection(S);
        const TFont F = C->Font();
        Ini.WriteInteger(S, QStringLiteral("INDEX"), C->Index());
        Ini.WriteString(S, QStringLiteral("COLOR"), ColorToString(C->Color()));
        Ini.WriteBool(S, QStringLiteral("VISIBLE"), C->Visible());
        Ini.WriteInteger(S, QStringLiteral("WIDTH"), C->Width());
        Ini.WriteString(S, QStringLiteral("FONT_NAME"), F.Name);
        Ini.WriteString(S, QStringLiteral("FONT_COLOR"), ColorToString(F.Color));
        Ini.WriteInteger(S, QStringLiteral("FONT_SIZE"), F.Size);
        Ini.WriteInteger(S, QStringLiteral("FONT_BOLD"), (F.Style & fsBold) ? 1 : 0);
        Ini.WriteInteger(S, QStringLiteral("FONT_ITALIC"), (F.Style & fsItalic) ? 1 : 0);
        Ini.WriteInteger(S, QStringLiteral("FONT_UNDERLINE"), (F.Style & fsUnderline) ? 1 : 0);
        Ini.WriteInteger(S, QStringLiteral("FONT_STRIKEOUT"), (F.Style & fsStrikeOut) ? 1 : 0);
      }
      // 4. The grid's own values last.
      Ini.EraseSection(SelfGrid);
      Ini.WriteInteger(SelfGrid, QStringLiteral("FIXEDCOLS"), AGrid.FixedCols());
      Ini.WriteInteger(SelfGrid, QStringLiteral("ROWSHEIGHT"), AGrid.RowsHeight());
    } catch (...) {
    }
    // 5. Written whole (a temporary file renamed over the old one).
    Ini.UpdateFile();
  } catch (...) {
    // A layout that cannot be written leaves the old file as it was.
  }
}

// --- Loading.

void DkGridFile::ConvertOldLayout(TDBGrid &AGrid, const QString &FileName) {
  QFile File(FileName);
  if (File.open(QIODevice::ReadOnly)) {
    const QByteArray Data = File.readAll();
    File.close();
    const int Count = int(Data.size() / TDkGridFile::Size);
    if (Count == AGrid.Columns().Count()) {
      AGrid.Columns().BeginUpdate();
      try {
        for (int I = 0; I < Count; ++I) {
          const TDkGridFile R = TDkGridFile::Read(Data.constData() + qsizetype(I) * TDkGridFile::Size);
          TColumn *C = AGrid.Columns().Items(I);
          C->Title().SetFont(MakeFont(R.TitleFontName, R.TitleFontSize, R.TitleFontStyle, R.TitleFontColor));
          C->Title().SetColor(R.TitleColor);
          C->Title().SetCaption(R.TitleCaption);
          C->SetFont(MakeFont(R.ColumnFontName, R.ColumnFontSize, R.ColumnFontStyle, R.ColumnFontColor));
          C->SetColor(R.ColumnColor == clBlack ? clWindow : R.ColumnColor);
          C->SetWidth(R.ColumnWidth);
          C->SetFieldName(R.ColumnFieldName);
          C->SetVisible(R.ColumnVisible);
          C->SetReadOnly(R.ReadOnly);
          C->SetButtonStyle(R.ButtonStyle == 1 ? cbsEllipsis : R.ButtonStyle == 2 ? cbsNone : cbsAuto);
        }
      } catch (...) {
      }
      AGrid.Columns().EndUpdate();
    } else
      QFile::remove(FileName); // another column set: of no use
  }
  // The current columns become the ".agr" file and the old file goes.
  Save(AGrid, FileName);
}

void DkGridFile::Load(TDBGrid &AGrid, const QString &FileName, TStrings *AVisibleList) {
  QString Name = FileName;
  if (Name.isEmpty())
    return;
  // 2. The old binary file is applied once and converted.
  if (HasExtension(Name, QStringLiteral(".ini")) && QFileInfo::exists(Name))
    ConvertOldLayout(AGrid, Name);
  // 3. The ".agr" file of that name.
  Name = ChangeFileExt(Name, QStringLiteral(".agr"));
  const bool Design = Name.contains(QStringLiteral("_o.agr"));
  AGrid.Columns().BeginUpdate();
  try {
    TMemIniFile Ini(Name, TEncoding::UTF8);
    // 4. The sections; the user's file replaces the visibility list.
    TStringList Sections;
    Ini.ReadSections(&Sections);
    if (!Design && AVisibleList)
      AVisibleList->Clear();
    // 5. A section per column, in file order.
    for (int I = 0; I < Sections.Count(); ++I) {
      const QString S = Sections[I];
      if (S.trimmed().isEmpty())
        continue;
      TColumn *C = nullptr;
      for (int J = 0; J < AGrid.Columns().Count() && !C; ++J)
        if (AGrid.Columns().Items(J)->FieldName() == S)
          C = AGrid.Columns().Items(J);
      if (!C)
        continue;
      // 5.1 Its place (beyond the last: the last place).
      const int Index = std::clamp(Ini.ReadInteger(S, QStringLiteral("INDEX"), I), 0, AGrid.Columns().Count() - 1);
      if (Index != C->Index())
        C->SetIndex(Index);
      // 5.2 Colour (black stands for the window colour), 5.3 visibility, 5.4 width.
      const TColor Color = StringToColor(Ini.ReadString(S, QStringLiteral("COLOR"), QStringLiteral("clWindow")));
      C->SetColor(Color == clBlack ? clWindow : Color);
      C->SetVisible(Ini.ReadBool(S, QStringLiteral("VISIBLE"), true));
      C->SetWidth(Ini.ReadInteger(S, QStringLiteral("WIDTH"), C->Width()));
      // 5.5 and 5.6 The font.
      TFont F = C->Font();
      F.Name = Ini.ReadString(S, QStringLiteral("FONT_NAME"), QStringLiteral("MS Sans Serif"));
      F.Color = StringToColor(Ini.ReadString(S, QStringLiteral("FONT_COLOR"), QStringLiteral("clWindow")));
      F.Size = Ini.ReadInteger(S, QStringLiteral("FONT_SIZE"), 8);
      F.Style = 0;
      if (Ini.ReadInteger(S, QStringLiteral("FONT_BOLD"), 0) == 1)
        F.Style |= fsBold;
      if (Ini.ReadInteger(S, QStringLiteral("FONT_ITALIC"), 0) == 1)
        F.Style |= fsItalic;
      if (Ini.ReadInteger(S, QStringLiteral("FONT_UNDERLINE"), 0) == 1)
        F.Style |= fsUnderline;
      if (Ini.ReadInteger(S, QStringLiteral("FONT_STRIKEOUT"), 0) == 1)
        F.Style |= fsStrikeOut;
      C->SetFont(F);
      // 5.7 What the user sees of each column.
      if (!Design && AVisibleList)
        AVisibleList->Add(S + (C->Visible() ? QStringLiteral("=1") : QStringLiteral("=0")));
    }
    // 6. The grid's own values.
    if (Ini.SectionExists(SelfGrid)) {
      AGrid.SetFixedCols(Ini.ReadInteger(SelfGrid, QStringLiteral("FIXEDCOLS"), 0));
      const int H = Ini.ReadInteger(SelfGrid, QStringLiteral("ROWSHEIGHT"), 0);
      if (H > 0 && H != AGrid.RowsHeight()) {
        AGrid.SetAutoSizeRows(false);
        AGrid.SetRowsHeight(H);
      }
    }
  } catch (...) {
    // 7. A damaged file leaves the columns as far as it got.
  }
  AGrid.Columns().EndUpdate();
}

// --- The custom Enter order.

bool DkGridFile::LoadTabOrder(const QString &AFileName, TStrings &AOrder) {
  AOrder.Clear();
  if (AFileName.isEmpty() || !QFileInfo::exists(AFileName))
    return false;
  try {
    AOrder.LoadFromFile(AFileName, TEncoding::UTF8);
  } catch (...) {
    AOrder.Clear();
    return false;
  }
  // An empty file keeps the order off.
  if (AOrder.Count() == 0)
    return false;
  const bool On = AOrder[0] == QStringLiteral("1");
  AOrder.Delete(0);
  return On;
}
