/*
 * Reads and writes the text file behind a report slot: a list of report rows plus their printer,
 * copy and data settings. Loading keeps the raw lines, and the query methods scan those lines
 * afresh on each call. Settings are tied to a row by a hash of its path, so rows with the same
 * path share them. Saving rebuilds the whole file from the rows, with row 0 standing for the
 * default entry that has no path line of its own.
 */
#include "dklib/dkrapor/files/DkRaporSlotU.h"

#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
const QString SetPrefix = QStringLiteral("[*]");
const QString DefPrefix = QStringLiteral("[def]");
// The order must match the Values array in DkRaporSlotLines, and the spellings must match the
// names Rows looks up.
const char *const KeyedNames[] = {"PRINTER_", "COPY_", "DATA_GRUP_", "DATA_TABLE_", "DATA_FIELD_"};
} // namespace

QString DkRaporKey(const QString &APath) { return TUtils::MD5(APath); }

TDkRaporSlot TDkRaporSlot::Load(const QString &AFileName) {
  TDkRaporSlot S;
  QFile F(AFileName);
  if (AFileName.isEmpty() || !F.exists() || !F.open(QIODevice::ReadOnly))
    return S;
  S.Exists = true;
  QString Text = DecodeText(F.readAll());
  // Only one final line break is dropped, so "a\r\nb\r\n" gives two lines rather than a third,
  // empty one.
  if (Text.endsWith(QLatin1Char('\n')))
    Text.chop(Text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
  // Splitting an empty text would give one empty line; an empty file keeps Lines empty while
  // Exists is true.
  if (!Text.isEmpty())
    S.Lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  return S;
}

// The first matching name wins, ignoring case. The value runs from the first '=' to the line end,
// so it may itself contain '='.
QString TDkRaporSlot::Value(const QString &AName) const {
  for (const QString &L : Lines) {
    const qsizetype Eq = L.indexOf(QLatin1Char('='));
    if (Eq >= 0 && L.left(Eq).compare(AName, Qt::CaseInsensitive) == 0)
      return L.mid(Eq + 1);
  }
  return QString();
}

bool TDkRaporSlot::ShowOptions() const {
  return Lines.join(QStringLiteral("\r\n")).contains(QLatin1String(DkRaporShowOptionsFlag));
}

QString TDkRaporSlot::DefaultReport(const QString &ADefault) const {
  for (const QString &L : Lines)
    if (L.startsWith(DefPrefix)) {
      const QString Rest = L.mid(DefPrefix.size());
      const qsizetype Bar = Rest.indexOf(QLatin1Char('|'));
      return Bar >= 0 ? Rest.left(Bar) : Rest;
    }
  return ADefault;
}

QList<TDkRaporSlotRow> TDkRaporSlot::Rows(const QString &AVarsayilan, int *ADefaultRow) const {
  QList<TDkRaporSlotRow> R;
  TDkRaporSlotRow Top;
  Top.Caption = QStringLiteral("Varsayılan");
  Top.Path = AVarsayilan;
  Top.Printer = Value(QStringLiteral("[*]PRINTER"));
  Top.Copies = Value(QStringLiteral("[*]COPY"));
  R.append(Top);
  // 0 points at the top row and stays when no line carries the default mark; otherwise the first
  // marked line wins.
  int Def = 0;
  for (QString L : Lines) {
    if (L.startsWith(SetPrefix) || L.isEmpty())
      continue;
    bool IsDef = false;
    if (L.startsWith(DefPrefix)) {
      L = L.mid(DefPrefix.size());
      IsDef = true;
    }
    TDkRaporSlotRow Row;
    const qsizetype Bar = L.indexOf(QLatin1Char('|'));
    // "[def]x.rpt|Sales" arrives here as "x.rpt|Sales" and gives path "x.rpt" and caption "Sales".
    Row.Path = Bar >= 0 ? L.left(Bar) : L;
    Row.Caption = Bar >= 0 ? L.mid(Bar + 1) : QString();
    const QString Key = DkRaporKey(Row.Path);
    Row.Printer = Value(SetPrefix + QStringLiteral("PRINTER_") + Key);
    Row.Copies = Value(SetPrefix + QStringLiteral("COPY_") + Key);
    Row.DataGrup = Value(SetPrefix + QStringLiteral("DATA_GRUP_") + Key);
    Row.DataTable = Value(SetPrefix + QStringLiteral("DATA_TABLE_") + Key);
    Row.DataField = Value(SetPrefix + QStringLiteral("DATA_FIELD_") + Key);
    R.append(Row);
    if (IsDef && Def == 0)
      Def = int(R.size()) - 1;
  }
  if (ADefaultRow)
    *ADefaultRow = Def;
  return R;
}

QStringList DkRaporSlotLines(const QList<TDkRaporSlotRow> &ARows, int ADefaultRow, bool AShowOptions) {
  QStringList Out;
  // The keyed settings as name=value lines in the order they were first set.
  QStringList Keyed;
  // A later value replaces an earlier one in place, and an empty one deletes it, so with duplicate
  // paths the last row decides. The '=' in the prefix keeps a name from matching a longer one.
  auto SetKeyed = [&](const QString &AName, const QString &AValue) {
    const QString Prefix = AName + QLatin1Char('=');
    qsizetype At = -1;
    for (qsizetype I = 0; I < Keyed.size(); ++I)
      if (Keyed[I].startsWith(Prefix, Qt::CaseInsensitive)) {
        At = I;
        break;
      }
    if (AValue.isEmpty()) {
      if (At >= 0)
        Keyed.removeAt(At);
    } else if (At >= 0)
      Keyed[At] = Prefix + AValue;
    else
      Keyed.append(Prefix + AValue);
  };
  // Starts at 1 because row 0 has no path line; a default index of 0 therefore marks nothing.
  for (qsizetype I = 1; I < ARows.size(); ++I) {
    const TDkRaporSlotRow &Row = ARows[I];
    Out.append((I == ADefaultRow ? DefPrefix : QString()) + Row.Path + QLatin1Char('|') + Row.Caption);
    const QString Key = DkRaporKey(Row.Path);
    const QString Values[] = {Row.Printer, Row.Copies, Row.DataGrup, Row.DataTable, Row.DataField};
    for (int K = 0; K < 5; ++K)
      SetKeyed(SetPrefix + QLatin1String(KeyedNames[K]) + Key, Values[K]);
  }
  if (AShowOptions)
    Out.append(QLatin1String(DkRaporShowOptionsFlag));
  const TDkRaporSlotRow Top = ARows.isEmpty() ? TDkRaporSlotRow() : ARows[0];
  Out.append(QStringLiteral("[*]PRINTER=") + Top.Printer);
  Out.append(QStringLiteral("[*]COPY=") + Top.Copies);
  Out.append(Keyed);
  return Out;
}

bool SaveDkRaporSlot(const QString &AFileName, const QList<TDkRaporSlotRow> &ARows, int ADefaultRow,
                     bool AShowOptions) {
  QByteArray Data;
  for (const QString &L : DkRaporSlotLines(ARows, ADefaultRow, AShowOptions))
    Data.append(StringToCp1254(L)).append("\r\n");
  QDir().mkpath(QFileInfo(AFileName).absolutePath());
  QSaveFile F(AFileName);
  // QSaveFile replaces the target only on commit, so a failed open or short write returns false
  // and leaves the old file intact.
  return F.open(QIODevice::WriteOnly) && F.write(Data) == Data.size() && F.commit();
}
