/*
 * Turns typed text into a WHERE fragment or criteria, and copies each text change to a linked
 * edit. If the edit has its own SQL code and the text is not blank, SQLCodeWith fills that code
 * in; otherwise the shared builders work from the field, separator and filter type. Both paths
 * answer only for the edit's own filter group.
 */
#include "dklib/controls/filter/DkFiltreEditU.h"

#include "dklib/core/data/DkTranslateSQL.h"
#include "platform/rtl/SysUtils.h"


using namespace DkFiltre;

namespace {

// The edit's SQL code with its collation and the typed value put in.
QString SQLCodeWith(const QString &ACode, const QString &ACollate, const QString &AValue) {
  QString R = ACode;
  // Without a collation (an empty one would leave a bare COLLATE) "%c" gives nothing.
  R.replace(QStringLiteral("%c"), ACollate.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + ACollate,
            Qt::CaseInsensitive);
  // The value last, so that a typed "%c" stays as typed.
  R.replace(QStringLiteral("%v"), SQLLiteralText(AValue), Qt::CaseInsensitive);
  return R;
}

} // namespace

// --- TDkFiltreEdit.

TDkFiltreEdit::TDkFiltreEdit(TComponent *AOwner) : TDkBtnEdit(AOwner) {
  SetButtonWidth(0);
  // Qt emits textChanged only when the text differs, so two edits that sync each other stop once
  // their texts match.
  connect(this, &QLineEdit::textChanged, this, [this] { CopyToSyncEdit(); });
}

TDkFiltreEdit::~TDkFiltreEdit() { Destroying(); }

QString TDkFiltreEdit::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreEdit"), QStringLiteral("29.06.2005"));
}

// Linking copies nothing yet; the other edit follows from the next text change.
void TDkFiltreEdit::SetSyncEdit(TDkFiltreEdit *AValue) { FSyncEdit = AValue == this ? nullptr : AValue; }

QObject *TDkFiltreEdit::F_LabelObject() const { return FLabel.Get(); }

void TDkFiltreEdit::SetF_LabelObject(QObject *AValue) { FLabel = dynamic_cast<TLabel *>(AValue); }

QObject *TDkFiltreEdit::SyncEditObject() const { return FSyncEdit.Get(); }

void TDkFiltreEdit::SetSyncEditObject(QObject *AValue) { SetSyncEdit(dynamic_cast<TDkFiltreEdit *>(AValue)); }

void TDkFiltreEdit::CopyToSyncEdit() {
  if (FSyncEdit)
    FSyncEdit->SetText(Text());
}

void TDkFiltreEdit::KeyPress(QChar &Key) {
  TDkBtnEdit::KeyPress(Key);
  if (FFieldType != DkEdit::ftInteger || Key.isNull())
    return;
  const bool Digit = Key >= QLatin1Char('0') && Key <= QLatin1Char('9');
  // Only digits, backspace (8) and Enter (13) pass. Assigned text skips this check, but
  // DkFiltreParcaKodu drops pieces that are no integers.
  if (!Digit && Key.unicode() != 8 && Key.unicode() != 13)
    Key = QChar();
}

QString TDkFiltreEdit::GetFilterCode(const QString &AFieldName, const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  const QString Field = FieldOf(AFieldName);
  const QString T = Text();
  // No " AND " is added, so the code must bring its own. Field, operator and separator play no
  // part, and the text goes in untrimmed.
  if (!Trim(FSQLCode).isEmpty() && !Trim(T).isEmpty())
    return QLatin1Char(' ') + SQLCodeWith(FSQLCode, FCollate, T);
  return DkFiltreDegerKodu(Field, Trim(T), FAyirac, FFieldType, FFilterType, FUpperType, FDatabaseType);
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreEdit::GetFilterCodeEx(const QString &AFieldName,
                                                                          const QString &AFilterGroup) {
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  const QString Field = FieldOf(AFieldName);
  const QString T = Text();
  if (!Trim(FSQLCode).isEmpty() && !Trim(T).isEmpty()) {
    // Unlike in GetFilterCode, the text is lower-cased and "%c" gives nothing even when a
    // collation is set.
    return DkFiltreSQLKriter(SQLCodeWith(FSQLCode, QString(), AnsiLowerCase(T)), Field);
  }
  // The values are the pieces as typed, without the wildcard escaping and literal treatment of
  // GetFilterCode: they are data, not SQL text.
  return DkFiltreKriter(Field, T, FAyirac, FFilterType);
}

// --- TDkFiltreBtnEdit.

TDkFiltreBtnEdit::TDkFiltreBtnEdit(TComponent *AOwner) : TDkFiltreEdit(AOwner) { SetButtonWidth(21); }
