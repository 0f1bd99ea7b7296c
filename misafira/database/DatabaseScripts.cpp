/*
 * Hands out the SQL texts built into the program and breaks them into the pieces a set-up needs.
 * Each text is read through ScriptText, which registers the resources before it opens one by name.
 * Block texts are parsed into TUpdateBlock lists and can be written out again, and a pack section
 * is cut out between its marker lines. Apart from the registered resources and the compiled
 * patterns no state is kept, so the calls need no order.
 */
#include "misafira/database/DatabaseScripts.h"

#include "dklib/core/dbadmin/DkDBUpdateU.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QRegularExpression>

// Q_INIT_RESOURCE does not work inside a namespace, so this function has to stand before
// DatabaseScripts opens; the static makes it run once.
static void InitDatabaseResources() {
  static const bool Done = [] {
    Q_INIT_RESOURCE(MisafiraDatabase);
    return true;
  }();
  (void)Done;
}

namespace DatabaseScripts {

namespace {
// The lines of a text split at LF, each without the CR before it.
QStringList SplitLines(const QString &AText) {
  QStringList Lines = AText.split(QLatin1Char('\n'));
  for (QString &L : Lines)
    if (L.endsWith(QLatin1Char('\r')))
      L.chop(1);
  return Lines;
}
} // namespace

QString ScriptText(const QString &AFileName) {
  InitDatabaseResources();
  QFile F(QStringLiteral(":/misafira/database/") + AFileName);
  if (!F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Veritabanı betiği bulunamadı: %1").arg(AFileName));
  return QString::fromUtf8(F.readAll());
}

QString AnaSchema() { return ScriptText(QStringLiteral("Schema_Ana.sql")); }
QString DosyaSchema() { return ScriptText(QStringLiteral("Schema_Dosya.sql")); }
QString ProcedurePackText() { return ScriptText(QStringLiteral("ProcPack_FB.sql")); }

QVector<TUpdateBlock> ParseUpdateBlocks(const QString &AText) {
  // A header must begin in the first column, but blanks may follow it: "[12]  " gives the name
  // "12".
  static const QRegularExpression Header(QStringLiteral("^\\[(\\d+|%1)\\]\\s*$")
                                             .arg(QLatin1String(DkDBUpdate::CRepeatingBlockName)));
  QVector<TUpdateBlock> R;
  for (const QString &L : SplitLines(AText)) {
    if (L.trimmed().isEmpty() || L.startsWith(QLatin1String("--")))
      continue;
    if (QRegularExpressionMatch M = Header.match(L); M.hasMatch()) {
      R.append({M.captured(1), {}});
      continue;
    }
    // A statement before the first header belongs to no block, so the whole text is refused
    // instead of the line being dropped.
    if (R.isEmpty())
      throw Exception(QStringLiteral("Güncelleme betiğinde blok numarası olmayan satır: %1").arg(L));
    R.last().Strings.append(L);
  }
  return R;
}

QString UpdateBlocksText(const QVector<TUpdateBlock> &ABlocks) {
  QString R;
  for (const TUpdateBlock &B : ABlocks) {
    R += QLatin1Char('[') + B.Name + QLatin1String("]\n");
    for (const QString &L : B.Strings)
      R += L + QLatin1Char('\n');
  }
  return R;
}

int LastBlockNumber(const QVector<TUpdateBlock> &ABlocks) {
  int R = 0;
  // The repeating block has no number and is passed over: blocks "1", "2" and the repeating one
  // give 2.
  for (const TUpdateBlock &B : ABlocks)
    if (!DkDBUpdate::IsRepeatingBlock(B.Name))
      R = qMax(R, B.Name.toInt());
  return R;
}

QString AnaUpdateBlocksText() { return ScriptText(QStringLiteral("UpdateBlocks_Ana.sql")); }
QString DosyaUpdateBlocksText() { return ScriptText(QStringLiteral("UpdateBlocks_Dosya.sql")); }
QVector<TUpdateBlock> AnaUpdateBlocks() { return ParseUpdateBlocks(AnaUpdateBlocksText()); }
QVector<TUpdateBlock> DosyaUpdateBlocks() { return ParseUpdateBlocks(DosyaUpdateBlocksText()); }

QString PackSection(const QString &APackText, const QString &ABlockName) {
  const QString StartLine = QStringLiteral("<[") + ABlockName + QStringLiteral("]>");
  const QString EndLine = QStringLiteral("</[") + ABlockName + QStringLiteral("]>");
  const QStringList Lines = SplitLines(APackText);
  qsizetype S = -1;
  for (qsizetype I = 0; I < Lines.size(); ++I)
    if (Lines[I].compare(StartLine, Qt::CaseInsensitive) == 0) {
      S = I;
      break;
    }
  if (S < 0)
    return QString();
  QStringList Out;
  for (qsizetype I = S + 1; I < Lines.size(); ++I) {
    if (Lines[I].compare(EndLine, Qt::CaseInsensitive) == 0)
      return Out.join(QLatin1Char('\n'));
    Out.append(Lines[I]);
  }
  return QString(); // no end line: no section
}

QString ReplacePackCollation(const QString &AScript, const QString &ACollate) {
  // The underscore is a word character, so \b finds no word end after PXW_TURK within
  // PXW_TURK_CI_AI.
  static const QRegularExpression Word(QStringLiteral("\\bPXW_TURK\\b"));
  QString R = AScript;
  return R.replace(Word, ACollate);
}

} // namespace DatabaseScripts
